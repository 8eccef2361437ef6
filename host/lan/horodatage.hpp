#pragma once

#include <cstdint>
#include <string>

namespace tolvex::lan {

// Instant en millisecondes depuis 1970 -> "AAAA-MM-JJTHH:MM:SS.mmmZ" (UTC).
std::string horodatage_utc(std::uint64_t ms);

}  // namespace tolvex::lan
