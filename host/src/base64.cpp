/*
 * Decodes standard Base64 into raw bytes by shifting six-bit values into an accumulator and
 * emitting a byte each time eight bits are ready.
 */
#include "base64.hpp"

#include <cstdint>

namespace tolvex {

namespace {

// Valeur d'un caractère de l'alphabet, -1 hors alphabet.
int valeur(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool blanc(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

}  // namespace

std::expected<std::string, std::string> decoder_base64(std::string_view texte) {
  std::string octets;
  octets.reserve(texte.size() / 4 * 3 + 3);
  std::uint32_t accumulateur = 0;
  int bits = 0;
  for (const char c : texte) {
    if (c == '=') break;
    if (blanc(c)) continue;
    const int v = valeur(c);
    if (v < 0) return std::unexpected("Caractère base64 invalide");
    // Keeping the low 16 bits is enough for the at most 13 pending bits. Example "QQ==": 16, then
    // 1040 with 12 bits, which emits 1040>>4 = 65 and leaves 4 bits that the "=" stop discards.
    accumulateur = ((accumulateur << 6) | static_cast<std::uint32_t>(v)) & 0xFFFF;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      octets += static_cast<char>((accumulateur >> bits) & 0xFF);
    }
  }
  return octets;
}

}  // namespace tolvex
