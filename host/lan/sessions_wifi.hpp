// Connexion des collaborateurs : sel, invitation, ouverture et fermeture de session, et la
// vérification de session des routes protégées.
#pragma once

#include <cstddef>
#include <expected>
#include <string_view>

#include "contexte_wifi.hpp"
#include "reponse_http.hpp"
#include "requete_http.hpp"

namespace tolvex::lan {

struct SessionVerifiee {
  std::size_t position;  // dans etat.sessions
  JsonO compte;          // copie du compte de la session
};

// Refus : réponse 401 avec le message de l'étape qui échoue. Succès : activité enregistrée.
std::expected<SessionVerifiee, Reponse> verifier_session(ContexteWifi& ctx, std::string_view jeton);

// Révoque chaque session de ce jeton (aucune quand il est vide ou inconnu).
void revoquer_sessions(JsonO& sessions, std::string_view jeton);

// Copie du compte sans sel ni empreintes : seule forme envoyée sur le réseau.
JsonO vue_publique(const JsonO& compte);

Reponse route_salt(ContexteWifi& ctx, const Requete& requete);
Reponse route_rejoindre(ContexteWifi& ctx, const Requete& requete, std::string_view pair);
Reponse route_login(ContexteWifi& ctx, const Requete& requete, std::string_view pair);
Reponse route_logout(ContexteWifi& ctx, const Requete& requete);

}  // namespace tolvex::lan
