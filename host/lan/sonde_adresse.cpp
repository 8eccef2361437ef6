/*
 * Finds the host's LAN IPv4 address by asking the platform which local address it would use toward
 * each usual gateway address, tried in a fixed order. The first answer that is a strict dotted
 * quad and not loopback, unspecified or link-local wins.
 */
#include "sonde_adresse.hpp"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "plateforme/reseau.hpp"

namespace tolvex::lan {

namespace {

std::optional<std::array<unsigned, 4>> octets_ipv4(std::string_view texte) {
  std::array<unsigned, 4> o{};
  const char* p = texte.data();
  const char* fin = texte.data() + texte.size();
  for (std::size_t i = 0; i < 4; ++i) {
    const auto [suite, erreur] = std::from_chars(p, fin, o[i]);
    if (erreur != std::errc() || o[i] > 255) return std::nullopt;
    p = suite;
    if (i < 3) {
      if (p == fin || *p != '.') return std::nullopt;
      ++p;
    }
  }
  if (p != fin) return std::nullopt;
  return o;
}

bool utilisable(std::string_view adresse) {
  const auto o = octets_ipv4(adresse);
  if (!o) return false;
  if ((*o)[0] == 127) return false;
  if ((*o)[0] == 0 && (*o)[1] == 0 && (*o)[2] == 0 && (*o)[3] == 0) return false;
  if ((*o)[0] == 169 && (*o)[1] == 254) return false;
  return true;
}

}  // namespace

std::string sonder_adresse_locale() {
  static constexpr std::array<std::string_view, 7> candidats{
      "192.168.1.1", "192.168.0.1", "192.168.137.1", "192.168.43.1", "10.0.0.1", "172.16.0.1", "8.8.8.8"};
  for (const auto candidat : candidats) {
    if (const auto adresse = plateforme::adresse_locale_vers(candidat, 80); adresse && utilisable(*adresse)) {
      return *adresse;
    }
  }
  // Reached only when no candidate produced a usable address.
  return "127.0.0.1";
}

}  // namespace tolvex::lan
