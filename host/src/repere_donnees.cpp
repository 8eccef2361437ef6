/*
 * Reads and writes the data marker file repere-donnees.json inside a given folder. Reading never
 * fails: a missing, empty, oversized or non-object file gives null under "repere", next to the
 * folder path. Writing checks the size and the object shape before an atomic write, and reports
 * lack of disk space ahead of the raw write error.
 */
#include "repere_donnees.hpp"

#include <fstream>
#include <iterator>

#include "espace_disque.hpp"
#include "plateforme/fichier_atomique.hpp"

namespace fs = std::filesystem;

namespace tolvex {

namespace {

constexpr std::string_view nom_fichier = "repere-donnees.json";
// 64 KiB, or 65536 bytes, the same ceiling for reading and writing.
constexpr std::size_t taille_max = std::size_t{64} * 1024;

}  // namespace

Json lire_repere_donnees(const fs::path& dossier) {
  Json repere = nullptr;
  std::ifstream flux(dossier / nom_fichier, std::ios::binary);
  std::string texte;
  if (flux) {
    texte.assign(std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>());
  }
  // A file over the limit is not parsed at all and reads as null, just like a missing one.
  if (!texte.empty() && texte.size() <= taille_max) {
    auto lu = Json::parse(texte, nullptr, false);
    if (lu.is_object()) repere = std::move(lu);
  }
  return {{"dossier", dossier.string()}, {"repere", std::move(repere)}};
}

std::expected<void, std::string> ecrire_repere_donnees(const fs::path& dossier, std::string_view texte) {
  if (texte.size() > taille_max || !Json::parse(texte, nullptr, false).is_object()) {
    return std::unexpected("Repère des données invalide : objet JSON de 64 Kio au plus attendu");
  }
  if (auto ecrit = plateforme::ecrire_fichier_atomique(dossier / nom_fichier, texte); !ecrit) {
    // When espace_insuffisant gives a message, it replaces the write error, so a full disk is
    // reported as such.
    return std::unexpected(espace_insuffisant(dossier, texte.size())
                               .value_or("Écriture du repère des données impossible : " + ecrit.error()));
  }
  return {};
}

}  // namespace tolvex
