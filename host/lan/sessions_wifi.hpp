// Connexion des collaborateurs : sel, invitation, ouverture et fermeture de session, et la
// vérification de session des routes protégées.
#pragma once

#include <cstddef>
#include <cstdint>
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

// Révoque chaque session de ce jeton (aucune quand il est vide ou inconnu) ; vrai si l'une
// d'elles ne l'était pas encore. `par_le_titulaire` : sa propre déconnexion, pas celle du
// Propriétaire (le message de la requête suivante le dit).
bool revoquer_sessions(JsonO& sessions, std::string_view jeton, bool par_le_titulaire = false);

// Une session inutilisable (révoquée, expirée, inactive) reste le temps que son appareil lise
// le message de refus, puis disparaît : retire celles qui le sont depuis plus d'une heure.
inline constexpr std::uint64_t garde_session_morte_ms = 60ULL * 60'000;
bool purger_sessions(JsonO& sessions, std::uint64_t maintenant);

// Copie du compte sans sel ni empreintes : seule forme envoyée sur le réseau.
JsonO vue_publique(const JsonO& compte);

Reponse route_salt(ContexteWifi& ctx, const Requete& requete, std::string_view pair);
// Corps déjà analysés, hors du verrou.
Reponse route_rejoindre(ContexteWifi& ctx, const JsonO& corps, std::string_view pair);
Reponse route_login(ContexteWifi& ctx, const JsonO& corps, std::string_view pair);
Reponse route_logout(ContexteWifi& ctx, const Requete& requete);

}  // namespace tolvex::lan
