/*
 * Makes session tokens from the platform random source and compares secrets through the platform
 * constant-time routine, adding only hex encoding, length checks and wiping of the raw bytes.
 */
#include "secrets.hpp"

#include <array>
#include <span>

#include "plateforme/aleatoire.hpp"

namespace tolvex::lan {

namespace {

std::span<const unsigned char> octets_de(std::string_view texte) {
  return {reinterpret_cast<const unsigned char*>(texte.data()), texte.size()};
}

}  // namespace

std::optional<std::string> nouveau_jeton() {
  std::array<unsigned char, 32> octets{};
  if (!plateforme::octets_aleatoires(octets)) return std::nullopt;
  static constexpr char hexa[] = "0123456789abcdef";
  std::string jeton;
  jeton.reserve(64);
  for (const unsigned char o : octets) {
    jeton += hexa[o >> 4];
    jeton += hexa[o & 0x0F];
  }
  plateforme::effacer_secret(octets);
  return jeton;
}

bool secrets_egaux(std::string_view a, std::string_view b) {
  // A length mismatch returns at once, so timing reveals only the lengths; an empty side always
  // fails, even against another empty text.
  if (a.empty() || b.empty() || a.size() != b.size()) return false;
  return plateforme::egaux_temps_constant(octets_de(a), octets_de(b));
}

}  // namespace tolvex::lan
