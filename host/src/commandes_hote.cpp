/*
 * Registers the host's bridge commands in a TableCommandes. Each handler reads its named arguments
 * from the JSON object and returns the first argument error unchanged. It then delegates to the
 * file, backup, external-link or data-marker helpers and wraps the outcome as a JSON result. A
 * successful write answers with the path as a JSON string, and commands with nothing to return
 * answer JSON null. The two data-marker commands close over the profile folder given at
 * registration.
 */
#include "commandes_hote.hpp"

#include <string>
#include <utility>

#include "fichiers_locaux.hpp"
#include "liens_externes.hpp"
#include "plateforme/lancement.hpp"
#include "repere_donnees.hpp"
#include "sauvegardes_dossier.hpp"

namespace tolvex {

namespace {

// Les trois textes communs aux deux commandes d'enregistrement.
struct ArgumentsFichier {
  std::string dossier;
  std::string nom;
  std::string contenu;
};

// The three texts are read in a fixed order, so when several are missing the error names
// dossierApp first, then nomFichier, then contenuBase64.
std::expected<ArgumentsFichier, std::string> arguments_fichier(const Json& args, std::string_view commande) {
  auto dossier = argument_texte(args, commande, "dossierApp");
  if (!dossier) return std::unexpected(dossier.error());
  auto nom = argument_texte(args, commande, "nomFichier");
  if (!nom) return std::unexpected(nom.error());
  auto contenu = argument_texte(args, commande, "contenuBase64");
  if (!contenu) return std::unexpected(contenu.error());
  return ArgumentsFichier{std::move(*dossier), std::move(*nom), std::move(*contenu)};
}

ResultatCommande enregistrer_fichier(const Json& args) {
  constexpr std::string_view commande = "enregistrer_fichier_local";
  const auto fichier = arguments_fichier(args, commande);
  if (!fichier) return std::unexpected(fichier.error());
  // Every argument, ouvrirApres included, is checked before anything is written, so a bad flag
  // never leaves a file behind.
  const auto ouvrir = argument_booleen(args, commande, "ouvrirApres");
  if (!ouvrir) return std::unexpected(ouvrir.error());

  const auto chemin = enregistrer_fichier_local(fichier->dossier, fichier->nom, fichier->contenu);
  if (!chemin) return std::unexpected(chemin.error());
  // Le fichier est enregistré : un échec de l'ouverture ne change pas la réponse. Un type que le
  // produit n'écrit pas (script, programme) n'est jamais ouvert.
  if (*ouvrir && ouvrable_apres_enregistrement(*chemin)) {
    (void)plateforme::ouvrir_avec_programme_par_defaut(chemin->string());
  }
  return Json(chemin->string());
}

ResultatCommande enregistrer_fichier_partiel(const Json& args) {
  constexpr std::string_view commande = "enregistrer_fichier_local_partiel";
  const auto fichier = arguments_fichier(args, commande);
  if (!fichier) return std::unexpected(fichier.error());
  const auto premiere = argument_booleen(args, commande, "premiere");
  if (!premiere) return std::unexpected(premiere.error());
  const auto derniere = argument_booleen(args, commande, "derniere");
  if (!derniere) return std::unexpected(derniere.error());

  // premiere and derniere pass through unchanged. The first chunk empties the partial file and the
  // last renames it onto the final name, so the page must send chunks in order.
  const auto chemin =
      ajouter_fichier_local_partiel(fichier->dossier, fichier->nom, fichier->contenu, *premiere, *derniere);
  if (!chemin) return std::unexpected(chemin.error());
  return Json(chemin->string());
}

ResultatCommande ecrire_sauvegarde(const Json& args) {
  constexpr std::string_view commande = "ecrire_sauvegarde_dossier";
  const auto dossier = argument_texte(args, commande, "dossier");
  if (!dossier) return std::unexpected(dossier.error());
  const auto nom = argument_texte(args, commande, "nomFichier");
  if (!nom) return std::unexpected(nom.error());
  const auto contenu = argument_texte(args, commande, "contenuBase64");
  if (!contenu) return std::unexpected(contenu.error());
  const auto premiere = argument_booleen(args, commande, "premiere");
  if (!premiere) return std::unexpected(premiere.error());
  const auto derniere = argument_booleen(args, commande, "derniere");
  if (!derniere) return std::unexpected(derniere.error());
  // Unlike the two commands above, the folder is read from the dossier argument and passed
  // straight to ecrire_sauvegarde_dossier, with the same chunk flags.
  const auto chemin = ecrire_sauvegarde_dossier(*dossier, *nom, *contenu, *premiere, *derniere);
  if (!chemin) return std::unexpected(chemin.error());
  return Json(chemin->string());
}

// Au plus un an de sauvegardes quotidiennes.
constexpr std::int64_t sauvegardes_gardees_max = 366;

ResultatCommande tourner(const Json& args) {
  constexpr std::string_view commande = "tourner_sauvegardes";
  const auto dossier = argument_texte(args, commande, "dossier");
  if (!dossier) return std::unexpected(dossier.error());
  // argument_entier is given the bounds 1 and sauvegardes_gardees_max for the count, and the
  // helper's result is sent back as JSON.
  const auto garder = argument_entier(args, commande, "garder", 1, sauvegardes_gardees_max);
  if (!garder) return std::unexpected(garder.error());
  const auto supprimes = tourner_sauvegardes(*dossier, static_cast<std::size_t>(*garder));
  if (!supprimes) return std::unexpected(supprimes.error());
  return Json(*supprimes);
}

ResultatCommande ouvrir_adresse(const Json& args) {
  const auto url = argument_texte(args, "ouvrir_url_externe", "url");
  if (!url) return std::unexpected(url.error());
  // The allow-list check happens inside ouvrir_url_externe, so a refused address shows up here as
  // the command's error text.
  if (auto ouvert = ouvrir_url_externe(*url); !ouvert) return std::unexpected(ouvert.error());
  return nullptr;
}

}  // namespace

void enregistrer_commandes_hote(TableCommandes& table, const std::filesystem::path& dossier_profil) {
  table.enregistrer("enregistrer_fichier_local", enregistrer_fichier);
  table.enregistrer("enregistrer_fichier_local_partiel", enregistrer_fichier_partiel);
  table.enregistrer("ecrire_sauvegarde_dossier", ecrire_sauvegarde);
  table.enregistrer("tourner_sauvegardes", tourner);
  table.enregistrer("ouvrir_url_externe", ouvrir_adresse);
  // dossier_profil is captured by value, so each handler keeps its own copy of the path after
  // registration returns.
  table.enregistrer("lire_repere_donnees", [dossier_profil](const Json&) -> ResultatCommande {
    return lire_repere_donnees(dossier_profil);
  });
  table.enregistrer("ecrire_repere_donnees", [dossier_profil](const Json& args) -> ResultatCommande {
    const auto texte = argument_texte(args, "ecrire_repere_donnees", "repereJson");
    if (!texte) return std::unexpected(texte.error());
    if (auto ecrit = ecrire_repere_donnees(dossier_profil, *texte); !ecrit)
      return std::unexpected(ecrit.error());
    return nullptr;
  });
}

}  // namespace tolvex
