/*
 * Provides the random source, the comparison and the wiping helpers on top of OpenSSL.
 */
#include "plateforme/aleatoire.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

namespace tolvex::plateforme {

bool octets_aleatoires(std::span<unsigned char> octets) {
  // RAND_bytes signals success with 1, and every other return counts as failure.
  return RAND_bytes(octets.data(), static_cast<int>(octets.size())) == 1;
}

bool egaux_temps_constant(std::span<const unsigned char> a, std::span<const unsigned char> b) {
  // Sizes are compared first, so views of unequal length return false without comparing bytes.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

void effacer_secret(std::span<unsigned char> octets) {
  OPENSSL_cleanse(octets.data(), octets.size());
}

}  // namespace tolvex::plateforme
