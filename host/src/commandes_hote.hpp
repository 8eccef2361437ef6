// Commandes propres à l'hôte : enregistrement de fichier et ouverture d'adresse externe.
#pragma once

#include "pont.hpp"

namespace tolvex {

// Ajoute `enregistrer_fichier_local`, `enregistrer_fichier_local_partiel` et `ouvrir_url_externe`
// à la table.
void enregistrer_commandes_hote(TableCommandes& table);

}  // namespace tolvex
