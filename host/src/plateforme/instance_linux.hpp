// Profil exclusif sous Linux : la fenêtre écoute les copies suivantes dans sa boucle GTK.
#pragma once

#include "plateforme/instance.hpp"

namespace tolvex::plateforme {

// Prise d'écoute de la première copie (-1 quand elle n'a pas pu en ouvrir une). Chaque connexion
// est une demande de premier plan ; la fenêtre y répond un octet une fois présentée, et une copie
// bloquée ne répond donc jamais.
int ecoute_copies_suivantes(const ProfilExclusif& profil);

// Prochaine demande en attente sur l'écoute (-1 quand il n'y en a plus) ; celles d'un autre
// utilisateur sont fermées sans réponse.
int accepter_demande(int ecoute);

// Répond à une demande une fois la fenêtre présentée, puis la ferme.
void repondre_demande(int demande);

}  // namespace tolvex::plateforme
