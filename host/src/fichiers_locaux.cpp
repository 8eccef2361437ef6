#include "fichiers_locaux.hpp"

#include <fstream>
#include <system_error>

#include "base64.hpp"
#include "espace_disque.hpp"
#include "nom_segment.hpp"
#include "plateforme/dossiers.hpp"
#include "plateforme/fichier_atomique.hpp"

namespace fs = std::filesystem;

namespace tolvex {

namespace {

constexpr std::string_view dossier_par_defaut = "TOLVEX";
constexpr std::string_view fichier_par_defaut = "document-tolvex.pdf";

}  // namespace

namespace {

// Dossier de l'application dans les Documents, créé au besoin ; `besoin` octets doivent y tenir.
std::expected<fs::path, std::string> dossier_application(std::string_view dossier_app,
                                                         std::uintmax_t besoin) {
  const fs::path dossier =
      plateforme::dossier_documents() / nettoyer_nom_segment(dossier_app, dossier_par_defaut);
  // Disque plein : dit tel quel, avant d'écrire quoi que ce soit, ou après l'échec qu'il a causé.
  if (auto plein = espace_insuffisant(dossier, besoin)) return std::unexpected(*plein);
  std::error_code ec;
  fs::create_directories(dossier, ec);
  if (ec) {
    return std::unexpected(
        espace_insuffisant(dossier, besoin).value_or("Création dossier impossible : " + ec.message()));
  }
  return dossier;
}

}  // namespace

std::expected<fs::path, std::string> enregistrer_fichier_local(std::string_view dossier_app,
                                                               std::string_view nom_fichier,
                                                               std::string_view contenu_base64) {
  const auto octets = decoder_base64(contenu_base64);
  if (!octets) return std::unexpected(octets.error());
  const auto dossier = dossier_application(dossier_app, octets->size());
  if (!dossier) return std::unexpected(dossier.error());

  // Écriture par fichier temporaire et renommage : un échec en cours d'écriture (disque plein…)
  // laisse l'ancien fichier du même nom intact au lieu d'un fichier tronqué.
  const fs::path cible = *dossier / nettoyer_nom_segment(nom_fichier, fichier_par_defaut);
  if (auto ecrit = plateforme::ecrire_fichier_atomique(cible, *octets); !ecrit) {
    return std::unexpected(espace_insuffisant(*dossier, octets->size())
                               .value_or("Écriture fichier impossible : " + ecrit.error()));
  }
  return cible;
}

std::expected<fs::path, std::string> ajouter_fichier_local_partiel(std::string_view dossier_app,
                                                                   std::string_view nom_fichier,
                                                                   std::string_view contenu_base64,
                                                                   bool premiere, bool derniere) {
  const auto octets = decoder_base64(contenu_base64);
  if (!octets) return std::unexpected(octets.error());
  const auto dossier = dossier_application(dossier_app, octets->size());
  if (!dossier) return std::unexpected(dossier.error());

  const fs::path cible = *dossier / nettoyer_nom_segment(nom_fichier, fichier_par_defaut);
  fs::path partiel = cible;
  partiel += ".partiel";
  std::error_code ec;
  if (!premiere && !fs::exists(partiel, ec)) {
    return std::unexpected("Écriture fichier impossible : envoi sans début de fichier");
  }
  {
    std::ofstream flux(partiel, std::ios::binary | (premiere ? std::ios::trunc : std::ios::app));
    flux.write(reinterpret_cast<const char*>(octets->data()), static_cast<std::streamsize>(octets->size()));
    flux.flush();
    if (!flux) {
      fs::remove(partiel, ec);
      return std::unexpected(espace_insuffisant(*dossier, octets->size())
                                 .value_or("Écriture fichier impossible : " + partiel.string()));
    }
  }
  if (!derniere) return cible;
  fs::rename(partiel, cible, ec);
  if (ec) {
    fs::remove(partiel, ec);
    return std::unexpected("Écriture fichier impossible : " + ec.message());
  }
  return cible;
}

}  // namespace tolvex
