/*
 * Formats a millisecond instant as an ISO 8601 UTC string by splitting it into a calendar day and
 * a time of day.
 */
#include "horodatage.hpp"

#include <chrono>
#include <cstdio>

namespace tolvex::lan {

std::string horodatage_utc(std::uint64_t ms) {
  using namespace std::chrono;
  const sys_time<milliseconds> instant{milliseconds(static_cast<std::int64_t>(ms))};
  const auto jour = floor<days>(instant);
  const year_month_day date{jour};
  // Example: 90061001 ms gives day 1970-01-02 and a remainder of 3661001 ms, so
  // "1970-01-02T01:01:01.001Z".
  const hh_mm_ss heure{instant - jour};
  char tampon[40];
  std::snprintf(tampon, sizeof tampon, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(heure.hours().count()), static_cast<int>(heure.minutes().count()),
                static_cast<int>(heure.seconds().count()), static_cast<int>(heure.subseconds().count()));
  return tampon;
}

}  // namespace tolvex::lan
