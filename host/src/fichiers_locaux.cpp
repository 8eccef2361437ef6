/*
 * Writes files produced by the interface into an application folder under the user's Documents.
 * Both entry points decode the Base64 first. destination then cleans both names, rejects
 * Windows-reserved ones, checks free space and creates the folder. A whole file is written
 * atomically, while a chunked file grows in a .partiel sibling that ajouter_partiel renames on its
 * last chunk. Disk-full failures are reported with espace_insuffisant's text rather than the
 * system's.
 */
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

// ASCII-only upper-casing is enough for the reserved-name and extension comparisons.
std::string majuscules(std::string_view texte) {
  std::string r(texte);
  for (char& c : r) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return r;
}

// Noms de périphériques de Windows, quelle que soit l'extension, et noms que Windows tronque.
bool nom_reserve(std::string_view nom) {
  // A trailing dot or space is refused outright. Otherwise the stem before the first dot, trimmed
  // of trailing spaces, is upper-cased, so "nul .txt" and "com1.pdf" are reserved while "COM0" and
  // "COM10" are not.
  if (nom.ends_with('.') || nom.ends_with(' ')) return true;
  std::string_view radical = nom.substr(0, nom.find('.'));
  while (radical.ends_with(' ')) radical.remove_suffix(1);
  const std::string r = majuscules(radical);
  if (r == "CON" || r == "PRN" || r == "AUX" || r == "NUL") return true;
  return r.size() == 4 && (r.starts_with("COM") || r.starts_with("LPT")) && r[3] >= '1' && r[3] <= '9';
}

}  // namespace

namespace {

struct Destination {
  fs::path dossier;
  fs::path cible;
};

// Dossier de l'application dans les Documents, créé au besoin, et fichier visé ; les noms que
// Windows réserve sont refusés partout, et `besoin` octets doivent tenir sur le disque.
std::expected<Destination, std::string> destination(std::string_view dossier_app,
                                                    std::string_view nom_fichier, std::uintmax_t besoin) {
  const std::string nom_dossier = nettoyer_nom_segment(dossier_app, dossier_par_defaut);
  const std::string nom = nettoyer_nom_segment(nom_fichier, fichier_par_defaut);
  // The check runs after cleaning, so it applies to the names actually used on disk.
  for (const auto& n : {nom_dossier, nom}) {
    if (nom_reserve(n)) return std::unexpected("Nom de fichier réservé par le système : « " + n + " »");
  }
  const fs::path dossier = plateforme::dossier_documents() / nom_dossier;
  // Disque plein : dit tel quel, avant d'écrire quoi que ce soit, ou après l'échec qu'il a causé.
  if (auto plein = espace_insuffisant(dossier, besoin)) return std::unexpected(*plein);
  std::error_code ec;
  fs::create_directories(dossier, ec);
  // When folder creation fails, space is checked again, so a full disk is reported as such instead
  // of with the system message.
  if (ec) {
    return std::unexpected(
        espace_insuffisant(dossier, besoin).value_or("Création dossier impossible : " + ec.message()));
  }
  return Destination{dossier, dossier / nom};
}

}  // namespace

std::expected<fs::path, std::string> enregistrer_fichier_local(std::string_view dossier_app,
                                                               std::string_view nom_fichier,
                                                               std::string_view contenu_base64) {
  const auto octets = decoder_base64(contenu_base64);
  if (!octets) return std::unexpected(octets.error());
  // The decoded size, not the Base64 length, is what must fit on the disk.
  const auto d = destination(dossier_app, nom_fichier, octets->size());
  if (!d) return std::unexpected(d.error());

  // Écriture par fichier temporaire et renommage : un échec en cours d'écriture (disque plein…)
  // laisse l'ancien fichier du même nom intact au lieu d'un fichier tronqué.
  if (auto ecrit = plateforme::ecrire_fichier_atomique(d->cible, *octets); !ecrit) {
    return std::unexpected(espace_insuffisant(d->dossier, octets->size())
                               .value_or("Écriture fichier impossible : " + ecrit.error()));
  }
  return d->cible;
}

std::expected<fs::path, std::string> ajouter_fichier_local_partiel(std::string_view dossier_app,
                                                                   std::string_view nom_fichier,
                                                                   std::string_view contenu_base64,
                                                                   bool premiere, bool derniere) {
  const auto octets = decoder_base64(contenu_base64);
  if (!octets) return std::unexpected(octets.error());
  const auto d = destination(dossier_app, nom_fichier, octets->size());
  if (!d) return std::unexpected(d.error());

  // Only this chunk's size is checked against free space, not the size of the whole file.
  return ajouter_partiel(d->cible, *octets, premiere, derniere);
}

std::expected<fs::path, std::string> ajouter_partiel(const fs::path& cible, std::string_view octets,
                                                     bool premiere, bool derniere) {
  fs::path partiel = cible;
  partiel += ".partiel";
  std::error_code ec;
  // A later chunk with no .partiel file means the first chunk was never written or a failure
  // removed it, so appending is refused.
  if (!premiere && !fs::exists(partiel, ec)) {
    return std::unexpected("Écriture fichier impossible : envoi sans début de fichier");
  }
  {
    // The first chunk truncates any leftover .partiel from an interrupted export, and later chunks
    // append. The stream closes at the end of this block, before the rename.
    std::ofstream flux(partiel, std::ios::binary | (premiere ? std::ios::trunc : std::ios::app));
    flux.write(octets.data(), static_cast<std::streamsize>(octets.size()));
    flux.flush();
    if (!flux) {
      // A failed chunk discards the partial file, so the export must restart with premiere set.
      fs::remove(partiel, ec);
      return std::unexpected(espace_insuffisant(cible.parent_path(), octets.size())
                                 .value_or("Écriture fichier impossible : " + partiel.string()));
    }
  }
  if (!derniere) return cible;
  // Only the last chunk renames onto cible. If the rename fails, the partial file is dropped.
  fs::rename(partiel, cible, ec);
  if (ec) {
    fs::remove(partiel, ec);
    return std::unexpected("Écriture fichier impossible : " + ec.message());
  }
  return cible;
}

bool ouvrable_apres_enregistrement(const fs::path& chemin) {
  // Upper-casing makes ".pdf" and ".PDF" both match. A path without an extension gives an empty
  // string and is never opened.
  const std::string extension = majuscules(chemin.extension().string());
  return extension == ".PDF" || extension == ".CSV" || extension == ".JSON" || extension == ".PNG";
}

}  // namespace tolvex
