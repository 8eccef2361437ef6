#include <windows.h>
// bcrypt.h après windows.h : il en utilise les types.
#include <bcrypt.h>

#include "plateforme/aleatoire.hpp"

namespace tolvex::plateforme {

bool octets_aleatoires(std::span<unsigned char> octets) {
  return BCryptGenRandom(nullptr, octets.data(), static_cast<ULONG>(octets.size()),
                         BCRYPT_USE_SYSTEM_PREFERRED_RNG) >= 0;
}

bool egaux_temps_constant(std::span<const unsigned char> a, std::span<const unsigned char> b) {
  if (a.size() != b.size()) return false;
  // Accumulation sans branche, lue au travers de volatile : le compilateur ne peut ni
  // s'arrêter à la première différence ni transformer la boucle en memcmp.
  volatile unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference = difference | (a[i] ^ b[i]);
  return difference == 0;
}

void effacer_secret(std::span<unsigned char> octets) {
  SecureZeroMemory(octets.data(), octets.size());
}

}  // namespace tolvex::plateforme
