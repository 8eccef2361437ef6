// Conversions UTF-8 <-> UTF-16 et messages d'erreur du système, pour les fichiers Windows.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tolvex::plateforme {

std::wstring vers_large(std::string_view utf8);
// Les demi-caractères isolés (noms de fichiers invalides) deviennent U+FFFD.
std::string vers_utf8(std::wstring_view large);

// Message du système pour un code GetLastError/WSAGetLastError, en UTF-8, sans fin de ligne.
std::string message_systeme(DWORD code);

}  // namespace tolvex::plateforme
