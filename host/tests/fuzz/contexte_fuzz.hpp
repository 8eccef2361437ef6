// Outils communs des cibles libFuzzer des routes : un état de départ réaliste (comptes de
// chaque rôle, invitations, une table, une session) et les vérifications de toute réponse.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "contexte_wifi.hpp"
#include "json_wifi.hpp"
#include "reponse_http.hpp"

namespace fuzz {

using tolvex::lan::JsonO;

// Fixed clock value that every reset context returns; invitation and session expiries in the
// starting state are placed relative to it, so their validity never depends on real time.
inline constexpr std::uint64_t instant = 1'750'000'000'000ULL;
// Every account stores this value as pin_hash_hex, so a login body can only succeed with exactly
// these 64 characters, which the login target asserts.
inline const std::string pin(64, 'a');
// Token of the single session, owned by the gestionnaire account c-gest; the mutate target sends
// it to act as that account.
inline const std::string jeton(64, 'c');

// Aborting makes libFuzzer report a crash and keep the input that caused it.
inline void verifier(bool condition) {
  if (!condition) std::abort();
}

inline const tolvex::lan::EtatWifi& etat_depart() {
  // Built once on first call as a function-local static, then copied by each reinitialiser, so
  // inputs can never alter this template.
  static const tolvex::lan::EtatWifi etat = [] {
    tolvex::lan::EtatWifi e;
    // The password hash is filled only for premier_acces accounts; others get an empty string.
    auto compte = [](const char* id, const char* identifiant, const char* role, bool actif, bool premier) {
      return JsonO{{"id", id},
                   {"identifiant", identifiant},
                   {"role", role},
                   {"actif", actif},
                   {"premier_acces", premier},
                   {"sel_hex", "5e15"},
                   {"pin_hash_hex", pin},
                   {"mot_de_passe_hash_hex", premier ? std::string(64, 'b') : ""}};
    };
    // Four accounts cover an active gestionnaire, an active operateur, a gestionnaire on first
    // access and an inactive operateur.
    e.comptes = JsonO::array({compte("c-gest", "gest", "gestionnaire", true, false),
                              compte("c-oper", "oper", "operateur", true, false),
                              compte("c-nouveau", "collab.01", "gestionnaire", true, true),
                              compte("c-inactif", "inactif", "operateur", false, false)});
    // The first invitation expires after instant and points at c-nouveau; the second expired one
    // unit before instant, so only code 123456 can succeed, as the rejoindre target asserts.
    e.invitations = JsonO::array(
        {{{"code", "123456"},
          {"collaborateur_id", "c-nouveau"},
          {"expire_le_ms", instant + 900'000},
          {"statut", "active"}},
         {{"code", "222222"}, {"identifiant", "oper"}, {"expire_le_ms", instant - 1}, {"statut", "active"}}});
    // The record grand starts at version 1ULL << 53 = 9 007 199 254 740 992, the point past which
    // doubles stop representing every integer.
    e.tables = {{"demandes_visa", JsonO::array({{{"id", "r3"}, {"version_enregistrement", 3}},
                                                {{"id", "grand"}, {"version_enregistrement", 1ULL << 53}}})}};
    e.sessions = JsonO::array({{{"token", jeton},
                                {"compte_id", "c-gest"},
                                {"derniere_activite_ms", instant},
                                {"expire_le_ms", instant + 86'400'000}}});
    return e;
  }();
  return etat;
}

// Contexte neuf par entrée : une entrée ne doit pas dépendre des précédentes.
inline void reinitialiser(tolvex::lan::ContexteWifi& ctx) {
  // Whole-state copy assignment discards whatever tables, sessions, queued mutations and revision
  // the previous input left behind.
  ctx.etat = etat_depart();
  // Freins is reset to a default-constructed value so nothing accumulated by earlier inputs
  // carries over.
  ctx.freins = tolvex::lan::Freins();
  ctx.horloge = [] { return instant; };
}

// Toute réponse de l'API : un statut connu et un corps JSON objet avec `ok`.
inline JsonO verifier_reponse(const tolvex::lan::Reponse& r) {
  // Any status outside this fixed set aborts.
  verifier(r.statut == 200 || r.statut == 400 || r.statut == 401 || r.statut == 403 || r.statut == 404 ||
           r.statut == 409 || r.statut == 429 || r.statut == 500);
  // With a null callback and exceptions disabled, malformed JSON yields a discarded value instead
  // of throwing, and that value then fails the is_object check.
  const JsonO corps = JsonO::parse(r.corps, nullptr, false);
  verifier(corps.is_object() && corps.contains("ok"));
  // ok must be true exactly when the status is 200; for example a 409 with ok true aborts.
  verifier(corps["ok"] == (r.statut == 200));
  return corps;
}

// Reinterprets the fuzzer bytes as characters without copying; the view is valid only while
// donnees is.
inline std::string_view texte(const std::uint8_t* donnees, std::size_t taille) {
  return {reinterpret_cast<const char*>(donnees), taille};
}

}  // namespace fuzz
