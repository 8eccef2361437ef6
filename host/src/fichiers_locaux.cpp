#include "fichiers_locaux.hpp"

#include <system_error>

#include "base64.hpp"
#include "nom_segment.hpp"
#include "plateforme/dossiers.hpp"
#include "plateforme/fichier_atomique.hpp"

namespace fs = std::filesystem;

namespace tolvex {

namespace {

constexpr std::string_view dossier_par_defaut = "TOLVEX";
constexpr std::string_view fichier_par_defaut = "document-tolvex.pdf";

std::string majuscules(std::string_view texte) {
  std::string r(texte);
  for (char& c : r) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return r;
}

// Noms de périphériques de Windows, quelle que soit l'extension, et noms que Windows tronque.
bool nom_reserve(std::string_view nom) {
  if (nom.ends_with('.') || nom.ends_with(' ')) return true;
  std::string_view radical = nom.substr(0, nom.find('.'));
  while (radical.ends_with(' ')) radical.remove_suffix(1);
  const std::string r = majuscules(radical);
  if (r == "CON" || r == "PRN" || r == "AUX" || r == "NUL") return true;
  return r.size() == 4 && (r.starts_with("COM") || r.starts_with("LPT")) && r[3] >= '1' && r[3] <= '9';
}

}  // namespace

std::expected<fs::path, std::string> enregistrer_fichier_local(std::string_view dossier_app,
                                                               std::string_view nom_fichier,
                                                               std::string_view contenu_base64) {
  const auto octets = decoder_base64(contenu_base64);
  if (!octets) return std::unexpected(octets.error());

  const std::string nom_dossier = nettoyer_nom_segment(dossier_app, dossier_par_defaut);
  const std::string nom = nettoyer_nom_segment(nom_fichier, fichier_par_defaut);
  for (const auto& n : {nom_dossier, nom}) {
    if (nom_reserve(n)) return std::unexpected("Nom de fichier réservé par le système : « " + n + " »");
  }
  const fs::path dossier = plateforme::dossier_documents() / nom_dossier;
  std::error_code ec;
  fs::create_directories(dossier, ec);
  if (ec) return std::unexpected("Création dossier impossible : " + ec.message());

  // Écriture par fichier temporaire et renommage : un échec en cours d'écriture (disque plein…)
  // laisse l'ancien fichier du même nom intact au lieu d'un fichier tronqué.
  const fs::path cible = dossier / nom;
  if (auto ecrit = plateforme::ecrire_fichier_atomique(cible, *octets); !ecrit) {
    return std::unexpected("Écriture fichier impossible : " + ecrit.error());
  }
  return cible;
}

bool ouvrable_apres_enregistrement(const fs::path& chemin) {
  const std::string extension = majuscules(chemin.extension().string());
  return extension == ".PDF" || extension == ".CSV" || extension == ".JSON" || extension == ".PNG";
}

}  // namespace tolvex
