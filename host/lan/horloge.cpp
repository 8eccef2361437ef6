/*
 * Reads the system clock in milliseconds since 1970, clamping any earlier time to 0.
 */
#include "horloge.hpp"

#include <chrono>

namespace tolvex::lan {

std::uint64_t horloge_systeme() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

}  // namespace tolvex::lan
