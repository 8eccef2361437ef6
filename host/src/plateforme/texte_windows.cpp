/*
 * Converts text between UTF-8 and UTF-16 with the two-call Win32 pattern: first ask for the needed
 * length, then fill a buffer of exactly that size. Also turns Windows error codes into UTF-8
 * messages with the line end and final period trimmed.
 */
#include "plateforme/texte_windows.hpp"

namespace tolvex::plateforme {

std::wstring vers_large(std::string_view utf8) {
  // A zero length would make the conversion call fail, so empty input returns early.
  if (utf8.empty()) return {};
  // n counts UTF-16 units: "é" (2 UTF-8 bytes) gives 1, and a 4-byte UTF-8 character gives 2.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring large(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), large.data(), n);
  return large;
}

std::string vers_utf8(std::wstring_view large) {
  if (large.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, large.data(), static_cast<int>(large.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, large.data(), static_cast<int>(large.size()), utf8.data(), n, nullptr,
                      nullptr);
  return utf8;
}

std::string message_systeme(DWORD code) {
  wchar_t* tampon = nullptr;
  // FORMAT_MESSAGE_ALLOCATE_BUFFER lets the system allocate the text. That is why the address of
  // the pointer is passed and the buffer is freed with LocalFree. Language 0 lets the system
  // choose.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<wchar_t*>(&tampon), 0, nullptr);
  std::wstring texte = n > 0 && tampon != nullptr ? std::wstring(tampon, n) : std::wstring();
  if (tampon != nullptr) LocalFree(tampon);
  // A message ending in ".\r\n" loses all three characters.
  while (!texte.empty() &&
         (texte.back() == L'\n' || texte.back() == L'\r' || texte.back() == L' ' || texte.back() == L'.')) {
    texte.pop_back();
  }
  // An unknown code still gives a text, such as "erreur système 123", never an empty string.
  if (texte.empty()) return "erreur système " + std::to_string(code);
  return vers_utf8(texte);
}

}  // namespace tolvex::plateforme
