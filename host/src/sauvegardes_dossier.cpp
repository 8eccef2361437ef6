/*
 * Writes and rotates scheduled backup files in a folder the user picks, acting only on names made
 * of the prefix, decimal digits and the suffix. Both entry points first require an existing
 * absolute directory, so a missing medium gives an error instead of a new folder. Writing checks
 * the name, decodes the base64, checks free space and passes the chunk to ajouter_partiel with its
 * first and last flags. Rotation lists the matching regular files, sorts them by zero-padded
 * instant with the newest first, and removes every file past `garder`, returning the removed
 * names.
 */
#include "sauvegardes_dossier.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "base64.hpp"
#include "espace_disque.hpp"
#include "fichiers_locaux.hpp"

namespace fs = std::filesystem;

namespace tolvex {

namespace {

constexpr std::string_view prefixe = "krn-sauvegarde-";
constexpr std::string_view suffixe = ".tolvex.json";
// Un instant en millisecondes tient en 16 chiffres jusqu'à l'an 318 857.
constexpr std::size_t chiffres_max = 16;

// Precondition: the name starts with prefixe and ends with suffixe. For example,
// "krn-sauvegarde-42.tolvex.json" gives "42".
std::string_view instant_du_nom(std::string_view nom) {
  nom.remove_prefix(prefixe.size());
  nom.remove_suffix(suffixe.size());
  return nom;
}

std::expected<fs::path, std::string> dossier_existant(std::string_view texte) {
  // The bytes are read as UTF-8, so a non-ASCII folder name is not taken in the native narrow
  // encoding.
  const fs::path dossier{std::u8string_view(reinterpret_cast<const char8_t*>(texte.data()), texte.size())};
  std::error_code ec;
  // A relative path is refused because it would depend on the current directory; an is_directory
  // error counts as missing.
  if (!dossier.is_absolute() || !fs::is_directory(dossier, ec)) {
    return std::unexpected("Dossier de sauvegarde introuvable : « " + std::string(texte) +
                           " » (support débranché ou dossier supprimé ?)");
  }
  return dossier;
}

}  // namespace

bool nom_sauvegarde_planifiee(std::string_view nom) {
  // The length check rejects a name that is only prefix and suffix, with no instant between them.
  if (!nom.starts_with(prefixe) || !nom.ends_with(suffixe) || nom.size() <= prefixe.size() + suffixe.size())
    return false;
  const std::string_view instant = instant_du_nom(nom);
  // The 16-digit cap keeps the padding in tourner_sauvegardes from going past the target width.
  return instant.size() <= chiffres_max &&
         std::ranges::all_of(instant, [](char c) { return c >= '0' && c <= '9'; });
}

std::expected<fs::path, std::string> ecrire_sauvegarde_dossier(std::string_view dossier,
                                                               std::string_view nom_fichier,
                                                               std::string_view contenu_base64, bool premiere,
                                                               bool derniere) {
  if (!nom_sauvegarde_planifiee(nom_fichier)) {
    return std::unexpected("Nom de sauvegarde refusé : « " + std::string(nom_fichier) + " »");
  }
  const auto racine = dossier_existant(dossier);
  if (!racine) return std::unexpected(racine.error());
  const auto octets = decoder_base64(contenu_base64);
  if (!octets) return std::unexpected(octets.error());
  // Free space is checked against the decoded size, not the base64 length.
  if (auto plein = espace_insuffisant(*racine, octets->size())) return std::unexpected(*plein);
  return ajouter_partiel(*racine / fs::path(std::string(nom_fichier)), *octets, premiere, derniere);
}

std::expected<std::vector<std::string>, std::string> tourner_sauvegardes(std::string_view dossier,
                                                                         std::size_t garder) {
  const auto racine = dossier_existant(dossier);
  if (!racine) return std::unexpected(racine.error());
  // (instant, nom) : les chiffres sont comparés à longueur égale, sans conversion qui déborde.
  std::vector<std::pair<std::string, std::string>> sauvegardes;
  std::error_code ec;
  // Any error, including one set by the file-type checks below, ends the loop and is reported
  // after it.
  for (fs::directory_iterator it(*racine, ec), fin; !ec && it != fin; it.increment(ec)) {
    const auto u8 = it->path().filename().u8string();
    const std::string nom(u8.begin(), u8.end());
    // Un lien ou un dossier au même nom n'est jamais touché.
    if (!nom_sauvegarde_planifiee(nom) || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    std::string instant(instant_du_nom(nom));
    // Left-pad to 16 digits so string order matches numeric order: "9" and "10" become
    // "0000000000000009" and "0000000000000010", which sort correctly.
    instant.insert(0, chiffres_max - instant.size(), '0');
    sauvegardes.emplace_back(std::move(instant), nom);
  }
  if (ec) return std::unexpected("Lecture du dossier de sauvegarde impossible : " + ec.message());
  // Descending order puts the newest instants first, so indices from `garder` onward are the
  // oldest files.
  std::ranges::sort(sauvegardes, std::greater<>());
  std::vector<std::string> supprimes;
  // With garder = 2 and instants 1, 2 and 3, only instant 1 is removed; a garder at or above the
  // count removes nothing.
  for (std::size_t i = garder; i < sauvegardes.size(); ++i) {
    const auto& nom = sauvegardes[i].second;
    // Stops at the first failed removal; the names already removed are then not returned.
    if (!fs::remove(*racine / nom, ec) || ec) {
      return std::unexpected("Suppression d'une ancienne sauvegarde impossible : " + nom +
                             (ec ? " : " + ec.message() : std::string()));
    }
    supprimes.push_back(nom);
  }
  return supprimes;
}

}  // namespace tolvex
