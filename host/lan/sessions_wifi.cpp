/*
 * Runs the collaborator side of Wi-Fi access on the shared state in ContexteWifi. route_rejoindre
 * reserves an invitation by code, route_salt hands out an account's salt, route_login checks the
 * hashed PIN and password and appends a session with a fresh token, and verifier_session gates
 * later requests. Ending a session only sets revoquee and a fin reason; purger_sessions removes it
 * after a grace period. Failed guesses are charged to the limiters in ctx.freins under textual
 * keys per peer, per account or both. The routes read and change ctx.etat, so the router calls
 * them under its lock.
 */
#include "sessions_wifi.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "secrets.hpp"
#include "texte_utf8.hpp"

namespace tolvex::lan {

namespace {

constexpr std::string_view libelle_appareil_defaut = "Appareil collaborateur";
constexpr std::size_t longueur_libelle_appareil = 80;

// Identifiers are compared lowercased on both sides, so "Alice" and "alice" name the same account.
std::string identifiant_de(const JsonO& compte) {
  return en_minuscules(texte_ou(compte, "identifiant"));
}

JsonO* compte_par_identifiant(JsonO& comptes, const std::string& identifiant) {
  // An empty identifier never matches, so an account whose identifiant is blank or missing cannot
  // be reached by name.
  if (identifiant.empty()) return nullptr;
  for (auto& c : comptes) {
    if (identifiant_de(c) == identifiant) return &c;
  }
  return nullptr;
}

bool a_mot_de_passe(const JsonO& compte) {
  return !texte_ou(compte, "mot_de_passe_hash_hex").empty();
}

// Le PIN du poste ne suffit pas sur le réseau : le compte du Propriétaire n'y entre qu'avec le
// mot de passe réseau défini dans ses paramètres.
std::optional<Reponse> refus_proprietaire_sans_mot_de_passe(const JsonO& compte) {
  if (texte_ou(compte, "role") != "proprietaire" || a_mot_de_passe(compte)) return std::nullopt;
  return reponse_erreur(403,
                        "Le compte Propriétaire ne se connecte par le Wi-Fi qu'avec un mot de passe "
                        "réseau : définissez-le dans Paramètres sur l'appareil maître.");
}

// Raison de la fin d'une session, dite à l'appareil à sa requête suivante.
constexpr std::string_view fin_proprietaire = "proprietaire";
constexpr std::string_view fin_deconnexion = "deconnexion";
constexpr std::string_view fin_inactivite = "inactivite";
constexpr std::string_view fin_expiration = "expiration";
constexpr std::string_view fin_compte = "compte";

// The session stays in the list, flagged revoked with its reason, so verifier_session can tell the
// device why. purger_sessions removes it later.
void terminer(JsonO& session, std::string_view raison) {
  session["revoquee"] = true;
  session["fin"] = raison;
}

std::string_view message_fin(const JsonO& session) {
  const auto fin = texte_ou(session, "fin");
  if (fin == fin_deconnexion) return "Session fermée : vous vous êtes déconnecté. Reconnectez-vous.";
  if (fin == fin_inactivite) return "Session expirée après 5 minutes d'inactivité.";
  if (fin == fin_expiration) return "Session expirée (durée maximale de 24 heures atteinte).";
  if (fin == fin_compte) return "Ce compte a été révoqué par le Propriétaire.";
  // Any other reason, including fin_proprietaire or a missing fin, falls back to the owner
  // message.
  return "Session révoquée par le Propriétaire.";
}

std::string cle_pair(std::string_view pair) {
  return "pair:" + std::string(pair);
}
std::string cle_compte(std::string_view identifiant) {
  return "compte:" + std::string(identifiant);
}
std::string cle_pair_compte(std::string_view pair, std::string_view identifiant) {
  return "pair:" + std::string(pair) + "|compte:" + std::string(identifiant);
}

// Clé d'un limiteur et la limite qui la suit.
struct Frein {
  const LimiteurTentatives& limiteur;
  std::string cle;
};

// Refus 429 quand l'une des clés est bloquée, avec la plus longue attente.
std::optional<Reponse> freiner(const ContexteWifi& ctx, std::initializer_list<Frein> freins) {
  std::uint64_t attente = 0;
  // The largest wait across all keys wins: waits of 0 and 42 seconds give a 429 saying 42. The
  // request goes on only when every key reports 0.
  for (const auto& f : freins) attente = std::max(attente, f.limiteur.attente_s(f.cle, ctx.maintenant()));
  if (attente == 0) return std::nullopt;
  return reponse_erreur(429, "Trop de tentatives : réessayez dans " + std::to_string(attente) + " secondes.");
}

// Au-delà, les plus anciennes sessions du compte disparaissent à chaque connexion.
constexpr std::size_t sessions_par_compte = 20;

void limiter_sessions_du_compte(JsonO& sessions, const JsonO& compte_id) {
  // Counts this account's sessions, then erases the earliest ones in the list until fewer than 20
  // remain. With 20 already stored, one is dropped and the new login makes 20 again. Sessions
  // without compte_id are never counted or erased.
  std::size_t n = 0;
  for (const auto& s : sessions) {
    const JsonO* id = membre(s, "compte_id");
    if (id != nullptr && *id == compte_id) ++n;
  }
  for (auto it = sessions.begin(); it != sessions.end() && n >= sessions_par_compte;) {
    const JsonO* id = membre(*it, "compte_id");
    if (id != nullptr && *id == compte_id) {
      it = sessions.erase(it);
      --n;
    } else {
      ++it;
    }
  }
}

std::string libelle_appareil(const JsonO& corps) {
  const JsonO* v = membre(corps, "device_label");
  // A missing or non-string label gives the default; otherwise the text goes through
  // premiers_caracteres with a limit of 80.
  if (v == nullptr || !v->is_string()) return std::string(libelle_appareil_defaut);
  return premiers_caracteres(v->get<std::string>(), longueur_libelle_appareil);
}

}  // namespace

// Copies the account and strips the salt and both hashes before it is sent to a device; a
// non-object is returned as is.
JsonO vue_publique(const JsonO& compte) {
  JsonO vue = compte;
  if (vue.is_object()) {
    vue.erase("sel_hex");
    vue.erase("pin_hash_hex");
    vue.erase("mot_de_passe_hash_hex");
  }
  return vue;
}

// Finds the session by comparing the token against each stored one with secrets_egaux. It then
// checks, in order, revocation, absolute expiry, inactivity, the account's existence and its actif
// flag. Expiry, inactivity and a deactivated account also end the session, so later requests get
// the same reason from message_fin. On success it refreshes derniere_activite_ms, so it changes
// shared state even when it succeeds.
std::expected<SessionVerifiee, Reponse> verifier_session(ContexteWifi& ctx, std::string_view jeton) {
  if (jeton.empty()) return std::unexpected(reponse_erreur(401, "Jeton de session manquant."));
  auto& sessions = ctx.etat.sessions;
  std::size_t position = sessions.size();
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    if (secrets_egaux(texte_ou(sessions[i], "token"), jeton)) {
      position = i;
      break;
    }
  }
  if (position == sessions.size()) {
    return std::unexpected(reponse_erreur(401, "Session inconnue ou expirée."));
  }
  JsonO& session = sessions[position];
  const auto maintenant = ctx.maintenant();
  if (est_vrai(session, "revoquee")) return std::unexpected(reponse_erreur(401, message_fin(session)));
  // A missing expire_le_ms counts as 0, so such a session is always treated as expired.
  if (entier_membre(session, "expire_le_ms").value_or(0) < maintenant) {
    terminer(session, fin_expiration);
    return std::unexpected(reponse_erreur(401, "Session expirée (durée maximale de 24 heures atteinte)."));
  }
  if (inactivite_ms(session, maintenant) > inactivite_maximale_ms) {
    terminer(session, fin_inactivite);
    return std::unexpected(reponse_erreur(401, "Session expirée après 5 minutes d'inactivité."));
  }
  const JsonO* compte_id = membre(session, "compte_id");
  const JsonO* compte = nullptr;
  for (const auto& c : ctx.etat.comptes) {
    const JsonO* id = membre(c, "id");
    if (compte_id != nullptr && id != nullptr && *id == *compte_id) {
      compte = &c;
      break;
    }
  }
  // A session whose account has vanished is refused but not ended, unlike the deactivated case
  // below.
  if (compte == nullptr) {
    return std::unexpected(reponse_erreur(401, "Compte collaborateur introuvable."));
  }
  if (!est_vrai(*compte, "actif")) {
    terminer(session, fin_compte);
    return std::unexpected(reponse_erreur(401, "Ce compte a été révoqué par le Propriétaire."));
  }
  session["derniere_activite_ms"] = maintenant;
  return SessionVerifiee{position, *compte};
}

// Returns the account's salt and access flags. An unknown identifier costs one failure on the peer
// throttle. A deactivated account or an owner without a network password is refused without
// counting a failure.
Reponse route_salt(ContexteWifi& ctx, const Requete& requete, std::string_view pair) {
  // Même frein par adresse que la connexion : la recherche d'identifiants est une devinette.
  if (auto frein = freiner(ctx, {{ctx.freins.par_pair, cle_pair(pair)}})) return *frein;
  // The identifiant query parameter is trimmed and lowercased to match identifiant_de.
  const auto identifiant = en_minuscules(rogner(parametre_requete(requete.requete, "identifiant")));
  const JsonO* compte = compte_par_identifiant(ctx.etat.comptes, identifiant);
  if (compte == nullptr) {
    ctx.freins.par_pair.echec(cle_pair(pair), ctx.maintenant());
    return reponse_erreur(404, "Identifiant collaborateur introuvable sur l'appareil maître.");
  }
  if (!est_vrai(*compte, "actif")) return reponse_erreur(403, "Ce compte a été révoqué par le Propriétaire.");
  if (auto refus = refus_proprietaire_sans_mot_de_passe(*compte)) return *refus;
  JsonO r = JsonO::object();
  r["ok"] = true;
  r["sel_hex"] = texte_ou(*compte, "sel_hex");
  r["a_mot_de_passe"] = a_mot_de_passe(*compte);
  r["premier_acces"] = est_vrai(*compte, "premier_acces");
  return reponse_json(200, r);
}

// Reserves an invitation by its code and returns the invited account's details and salt. Only an
// unknown code counts against rejoindre_par_pair; used, cancelled or expired invitations are
// refused without counting.
Reponse route_rejoindre(ContexteWifi& ctx, const JsonO& corps, std::string_view pair) {
  auto& freins = ctx.freins;
  if (auto frein = freiner(ctx, {{freins.rejoindre_par_pair, cle_pair(pair)}})) return *frein;
  const std::string code(rogner(texte_ou(corps, "code")));
  JsonO* invitation = nullptr;
  for (auto& inv : ctx.etat.invitations) {
    const JsonO* c = membre(inv, "code");
    if (!code.empty() && c != nullptr && c->is_string() && c->get<std::string>() == code) {
      invitation = &inv;
      break;
    }
  }
  if (invitation == nullptr) {
    freins.rejoindre_par_pair.echec(cle_pair(pair), ctx.maintenant());
    return reponse_erreur(404, "Code d'invitation introuvable sur l'appareil maître.");
  }
  const auto statut = texte_ou(*invitation, "statut");
  if (statut == "consommee") return reponse_erreur(400, "Cette invitation a déjà été utilisée.");
  if (statut == "annulee") return reponse_erreur(400, "Cette invitation a été annulée.");
  const auto fin = entier_membre(*invitation, "expire_le_ms");
  // An expiry of 0, or a missing one, never expires. A past expiry is stored as expiree and
  // flagged in invitations_modifiees so the change is reported.
  if (fin && *fin > 0 && *fin < ctx.maintenant()) {
    (*invitation)["statut"] = "expiree";
    ctx.etat.invitations_modifiees = true;
    return reponse_erreur(400,
                          "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle "
                          "au propriétaire.");
  }
  const JsonO* collaborateur_id = membre(*invitation, "collaborateur_id");
  const std::string identifiant_invite = en_minuscules(texte_ou(*invitation, "identifiant"));
  const JsonO* compte = nullptr;
  for (const auto& c : ctx.etat.comptes) {
    const JsonO* id = membre(c, "id");
    // An account matches by collaborateur_id or by the invitation's lowercased identifiant; the
    // first match in comptes wins.
    const bool meme_id = collaborateur_id != nullptr && id != nullptr && *id == *collaborateur_id;
    if (meme_id || (!identifiant_invite.empty() && identifiant_de(c) == identifiant_invite)) {
      compte = &c;
      break;
    }
  }
  if (compte == nullptr) return reponse_erreur(404, "Compte collaborateur associé introuvable.");
  if (!est_vrai(*compte, "actif")) {
    return reponse_erreur(403, "Ce compte collaborateur a été révoqué.");
  }

  (*invitation)["statut"] = "reservee";
  ctx.etat.invitations_modifiees = true;
  JsonO r = JsonO::object();
  r["ok"] = true;
  r["identifiant"] = texte_ou(*compte, "identifiant");
  r["nom_complet"] = texte_ou(*compte, "nom_complet");
  r["role"] = texte_ou(*compte, "role", "lecteur");
  r["premier_acces"] = est_vrai(*compte, "premier_acces");
  r["a_mot_de_passe"] = a_mot_de_passe(*compte);
  r["sel_hex"] = texte_ou(*compte, "sel_hex");
  return reponse_json(200, r);
}

Reponse route_login(ContexteWifi& ctx, const JsonO& corps, std::string_view pair) {
  const auto identifiant = en_minuscules(rogner(texte_ou(corps, "identifiant")));
  const std::string code_invite(rogner(texte_ou(corps, "code_invite")));
  const auto appareil = libelle_appareil(corps);
  auto& freins = ctx.freins;
  const std::string appareil_compte = cle_pair_compte(pair, identifiant);
  // The peer and peer-plus-account throttles always apply. The per-account throttle is skipped for
  // a pair already recognized by a past success, so failures from other peers against the same
  // account do not lock out a known device.
  if (auto frein =
          freiner(ctx, {{freins.par_pair, cle_pair(pair)}, {freins.par_pair_compte, appareil_compte}})) {
    return *frein;
  }
  if (!freins.appareils_reconnus.contient(appareil_compte)) {
    if (auto frein = freiner(ctx, {{freins.par_compte, cle_compte(identifiant)}})) return *frein;
  }

  const auto maintenant = ctx.maintenant();
  JsonO* compte = compte_par_identifiant(ctx.etat.comptes, identifiant);
  if (compte == nullptr) {
    // An unknown identifier counts only on the peer throttle, since there is no account whose
    // throttles could be charged.
    freins.par_pair.echec(cle_pair(pair), maintenant);
    return reponse_erreur(401, "Identifiant introuvable sur l'appareil maître.");
  }
  if (!est_vrai(*compte, "actif")) {
    return reponse_erreur(403, "Ce compte collaborateur a été révoqué par le Propriétaire.");
  }
  if (auto refus = refus_proprietaire_sans_mot_de_passe(*compte)) {
    freins.par_pair.echec(cle_pair(pair), maintenant);  // un inconnu qui sonde ce compte
    return *refus;
  }
  const auto echec = [&](std::string_view message) {
    freins.par_pair.echec(cle_pair(pair), maintenant);
    freins.par_pair_compte.echec(appareil_compte, maintenant);
    freins.par_compte.echec(cle_compte(identifiant), maintenant);
    return reponse_erreur(401, message);
  };
  // secrets_egaux rejects empty texts, so a missing pin_hash_hex on either side counts as a wrong
  // PIN. The password is compared only after the PIN matched.
  if (!secrets_egaux(texte_ou(corps, "pin_hash_hex"), texte_ou(*compte, "pin_hash_hex"))) {
    return echec("Code PIN incorrect.");
  }
  if (a_mot_de_passe(*compte) &&
      !secrets_egaux(texte_ou(corps, "mot_de_passe_hash_hex"), texte_ou(*compte, "mot_de_passe_hash_hex"))) {
    return echec("Mot de passe incorrect.");
  }
  const bool premier_acces = est_vrai(*compte, "premier_acces");
  const auto nouveau_sel = texte_ou(corps, "nouveau_sel_hex");
  const auto nouveau_pin = texte_ou(corps, "nouveau_pin_hash_hex");
  const auto nouveau_mdp = texte_ou(corps, "nouveau_mdp_hash_hex");
  if (premier_acces && (nouveau_sel.empty() || nouveau_pin.empty() || nouveau_mdp.empty())) {
    return reponse_erreur(400,
                          "Premier accès : vous devez définir votre nouveau mot de passe "
                          "personnel (6+ caractères) et votre nouveau PIN à 6 chiffres.");
  }
  // The token is made before any change, so a failing random source leaves the account, throttles
  // and invitations untouched.
  const auto jeton = nouveau_jeton();
  if (!jeton) return reponse_erreur(500, "Source aléatoire du système indisponible.");
  freins.par_pair_compte.succes(appareil_compte);
  freins.appareils_reconnus.ajouter(appareil_compte);

  if (premier_acces) {
    (*compte)["sel_hex"] = nouveau_sel;
    (*compte)["pin_hash_hex"] = nouveau_pin;
    (*compte)["mot_de_passe_hash_hex"] = nouveau_mdp;
    (*compte)["premier_acces"] = false;
    ctx.etat.comptes_modifies = true;
  }
  // Every invitation carrying this code is marked consumed, whichever account it names.
  if (!code_invite.empty()) {
    for (auto& inv : ctx.etat.invitations) {
      const JsonO* c = membre(inv, "code");
      if (c != nullptr && c->is_string() && c->get<std::string>() == code_invite) {
        inv["statut"] = "consommee";
        ctx.etat.invitations_modifiees = true;
      }
    }
  }

  JsonO session = JsonO::object();
  session["token"] = *jeton;
  session["compte_id"] = texte_ou(*compte, "id");
  session["identifiant"] = texte_ou(*compte, "identifiant");
  session["nom_complet"] = texte_ou(*compte, "nom_complet");
  session["role"] = texte_ou(*compte, "role", "lecteur");
  session["device_label"] = appareil;
  session["cree_le_ms"] = maintenant;
  session["derniere_activite_ms"] = maintenant;
  session["expire_le_ms"] = maintenant + duree_session_ms;
  session["revoquee"] = false;
  // Old entries are purged and the account's list trimmed before the push, so the new session is
  // never the one cut. The whole state is then written later through ecrire_plus_tard.
  purger_sessions(ctx.etat.sessions, maintenant);
  limiter_sessions_du_compte(ctx.etat.sessions, session["compte_id"]);
  ctx.etat.sessions.push_back(std::move(session));
  ctx.fichier.ecrire_plus_tard(ctx.etat);

  JsonO r = JsonO::object();
  r["ok"] = true;
  r["token"] = *jeton;
  r["compte"] = vue_publique(*compte);
  r["structure"] = ctx.etat.structure;
  r["revision"] = ctx.etat.revision;
  return reponse_json(200, r);
}

bool revoquer_sessions(JsonO& sessions, std::string_view jeton, bool par_le_titulaire) {
  bool change = false;
  for (auto& s : sessions) {
    // Already revoked sessions are skipped, so the result is true only when something changed;
    // callers use it to decide whether to write the file.
    if (secrets_egaux(texte_ou(s, "token"), jeton) && !est_vrai(s, "revoquee")) {
      terminer(s, par_le_titulaire ? fin_deconnexion : fin_proprietaire);
      change = true;
    }
  }
  return change;
}

bool purger_sessions(JsonO& sessions, std::uint64_t maintenant) {
  const auto avant = sessions.size();
  sessions.erase(std::remove_if(sessions.begin(), sessions.end(),
                                [&](const JsonO& s) {
                                  // A session goes once it has been idle longer than
                                  // garde_session_morte_ms or expired more than that long ago;
                                  // revoked sessions linger until then. A missing expiry counts as
                                  // 0, so such a session is dropped once the clock passes
                                  // garde_session_morte_ms.
                                  const auto fin = entier_membre(s, "expire_le_ms").value_or(0);
                                  return inactivite_ms(s, maintenant) > garde_session_morte_ms ||
                                         fin + garde_session_morte_ms < maintenant;
                                }),
                 sessions.end());
  return sessions.size() != avant;
}

Reponse route_logout(ContexteWifi& ctx, const Requete& requete) {
  // Un jeton inconnu ne change rien et ne coûte aucune écriture ; une fin de session est sur le
  // disque avant la réponse, sinon un arrêt brutal rendrait le jeton de nouveau valable.
  if (revoquer_sessions(ctx.etat.sessions, requete.jeton, true) && !ctx.fichier.ecrire(ctx.etat)) {
    return reponse_erreur(503, std::string(refus_disque) + "déconnexion non enregistrée.");
  }
  JsonO r = JsonO::object();
  r["ok"] = true;
  return reponse_json(200, r);
}

}  // namespace tolvex::lan
