// Commandes propres à l'hôte : enregistrement de fichier, ouverture d'adresse externe, repère des
// données.
#pragma once

#include <filesystem>

#include "pont.hpp"

namespace tolvex {

// Ajoute `enregistrer_fichier_local`, `enregistrer_fichier_local_partiel`,
// `ecrire_sauvegarde_dossier`, `tourner_sauvegardes`, `ouvrir_url_externe`, `lire_repere_donnees`
// et `ecrire_repere_donnees` (repère rangé dans `dossier_profil`) à la table.
void enregistrer_commandes_hote(TableCommandes& table, const std::filesystem::path& dossier_profil);

}  // namespace tolvex
