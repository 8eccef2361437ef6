#include "secrets.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <array>

namespace tolvex::lan {

std::optional<std::string> nouveau_jeton() {
  std::array<unsigned char, 32> octets{};
  if (RAND_bytes(octets.data(), static_cast<int>(octets.size())) != 1) return std::nullopt;
  static constexpr char hexa[] = "0123456789abcdef";
  std::string jeton;
  jeton.reserve(64);
  for (const unsigned char o : octets) {
    jeton += hexa[o >> 4];
    jeton += hexa[o & 0x0F];
  }
  OPENSSL_cleanse(octets.data(), octets.size());
  return jeton;
}

bool secrets_egaux(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty() || a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace tolvex::lan
