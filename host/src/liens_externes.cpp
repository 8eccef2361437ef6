/*
 * Allows an external address to open only when it starts with the configured WhatsApp prefix or
 * one of the official-site prefixes. Any other address is refused with a fixed text before
 * anything is launched.
 */
#include "liens_externes.hpp"

#include <algorithm>

#include "configuration.hpp"
#include "plateforme/lancement.hpp"

namespace tolvex {

namespace {

// Un préfixe sans "/" final laisserait passer https://tolvex.com.autre-site.example/.
constexpr bool prefixe_sur(std::string_view prefixe) {
  return prefixe.starts_with("https://") && prefixe.ends_with('/') &&
         prefixe.size() > std::string_view("https://").size() + 1;
}
static_assert(prefixe_sur(configuration::prefixe_whatsapp));
static_assert(std::ranges::all_of(configuration::prefixes_site_officiel, prefixe_sur));

}  // namespace

bool adresse_externe_autorisee(std::string_view url) {
  return url.starts_with(configuration::prefixe_whatsapp) ||
         std::ranges::any_of(configuration::prefixes_site_officiel,
                             [url](std::string_view prefixe) { return url.starts_with(prefixe); });
}

std::expected<void, std::string> ouvrir_url_externe(const std::string& url) {
  if (!adresse_externe_autorisee(url)) return std::unexpected(std::string(refus_adresse_externe));
  if (auto ouvert = plateforme::ouvrir_avec_programme_par_defaut(url); !ouvert) {
    return std::unexpected("Ouverture externe impossible : " + ouvert.error());
  }
  return {};
}

}  // namespace tolvex
