// Connexion des collaborateurs et vérification de session, par HTTP sur prise réelle.
#include <functional>
#include <tuple>
#include <vector>

#include "lan_essai.hpp"
#include "sessions_wifi.hpp"

namespace {

using essai::JsonO;

// Tests the collaborator side of the Wi-Fi link end to end: HTTP requests to the fixture's server
// cover joining by invitation code, salt lookup, login, snapshot reads, versioned mutations,
// logout and revocation, and direct calls cover session verification and the attempt limiter.
// LanSessions adds three helpers over the fixture: one reads the error text, one reads the
// snapshot with a token, and one builds an upsert on demandes_visa. Each test moves the fixture's
// injected clock between requests, so expiry and throttling results depend on the order of calls.
// tirer() drains pending changes, so a second pull comes back empty, and several tests rebuild the
// server so throttle and session state start fresh.
class LanSessions : public essai::ServeurEssai {
 protected:
  // Gives "-" when the body has no "erreur" key and "(pas de réponse)" when nothing came back, so
  // a failed comparison prints a readable value.
  std::string erreur(const std::optional<essai::ReponseRecue>& r) {
    return r ? r->json().value("erreur", std::string("-")) : std::string("(pas de réponse)");
  }
  // Dereferences the response without a check, so it assumes the server answered.
  JsonO snapshot(std::string_view jeton) {
    return envoyer("GET", "/api/wifi/snapshot", nullptr, jeton)->json();
  }
  // base_version is the version the client believes is current and is only set when given; the
  // conflict step below sends 3 twice, and the second send gets 409.
  JsonO mutation(std::string op, JsonO record, std::optional<int> base = std::nullopt) {
    JsonO m = {{"type", "upsert"}, {"table", "demandes_visa"}, {"op_uuid", op}, {"record", record}};
    if (base) m["base_version"] = *base;
    return m;
  }
};

// Linear scan on "id" that returns the first matching row, or JSON null when no row matches.
JsonO chercher(const JsonO& lignes, std::string_view id) {
  for (const auto& l : lignes) {
    if (l.value("id", "") == id) return l;
  }
  return nullptr;
}

}  // namespace

TEST_F(LanSessions, ParcoursCompletDUnCollaborateur) {
  // Rejoindre avec le code : l'invitation passe « reservee ».
  auto r = envoyer("POST", "/api/wifi/rejoindre", {{"code", " 123456 "}, {"device_label", "Tél"}});
  ASSERT_TRUE(r);
  ASSERT_EQ(r->statut, 200) << r->corps;
  // The code is sent as " 123456 " and still matches, so surrounding spaces in the code are
  // dropped before lookup.
  EXPECT_EQ(r->json(), JsonO::parse(R"({"ok":true,"identifiant":"collab.01","nom_complet":"Nom c-nouveau",
    "role":"gestionnaire","premier_acces":true,"a_mot_de_passe":true,"sel_hex":"5e15e15e15e15e15e15e15e15e15e15e"})"));

  // "+" and "%20" both decode to spaces and the case differs from "collab.01", yet the salt is
  // found: the identifier is trimmed and matched without regard to case.
  r = envoyer("GET", "/api/wifi/salt?identifiant=+Collab.01%20");
  ASSERT_EQ(r->statut, 200) << r->corps;
  EXPECT_EQ(r->json()["premier_acces"], true);

  // Premier accès sans nouveaux secrets : 400, rien ne change.
  JsonO login = {{"identifiant", " Collab.01 "},
                 {"pin_hash_hex", essai::pin_hash},
                 {"mot_de_passe_hash_hex", essai::mdp_hash},
                 {"code_invite", "123456"},
                 {"device_label", std::string(100, 'x')}};
  // device_label is 100 characters here; the pull further down expects it cut to 80.
  r = envoyer("POST", "/api/wifi/login", login);
  EXPECT_EQ(r->statut, 400);
  EXPECT_TRUE(erreur(r).starts_with("Premier accès : ")) << erreur(r);
  // A null comptes_maj in the pull means the refused login left no account change pending.
  EXPECT_TRUE(tirer()["comptes_maj"].is_null());

  login["nouveau_sel_hex"] = "ab12";
  login["nouveau_pin_hash_hex"] = std::string(64, 'c');
  login["nouveau_mdp_hash_hex"] = std::string(64, 'd');
  // Same body plus the three new secrets: the first access is now accepted.
  r = envoyer("POST", "/api/wifi/login", login);
  ASSERT_EQ(r->statut, 200) << r->corps;
  const auto reponse = r->json();
  const std::string jeton = reponse["token"];
  // The token must be exactly 64 lowercase hex characters.
  EXPECT_EQ(jeton.size(), 64U);
  EXPECT_EQ(jeton.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(reponse["compte"]["premier_acces"], false);
  for (const char* cle : {"sel_hex", "pin_hash_hex", "mot_de_passe_hash_hex"}) {
    EXPECT_FALSE(reponse["compte"].contains(cle)) << cle;
    // Checks the raw body, not only the parsed account, so the password hash cannot leak in any
    // field.
    EXPECT_EQ(r->corps.find(essai::mdp_hash), std::string::npos);
  }
  EXPECT_EQ(reponse["structure"]["nomOrganisme"], "Agence Essai");

  // Le snapshot publié entre-temps n'écrase pas les nouveaux secrets tant qu'ils ne sont pas tirés.
  ASSERT_TRUE(runtime->maj_snapshot(tolvex::lan::serialiser(essai::snapshot_essai())));
  // Rejoindre avec un code consommé par la connexion.
  EXPECT_EQ(erreur(envoyer("POST", "/api/wifi/rejoindre", {{"code", "123456"}})),
            "Cette invitation a déjà été utilisée.");

  // The snapshot now shows the new account id, the fixture's two demandes_visa rows and its one
  // tombstone, with no PIN hash exposed.
  auto lecture = snapshot(jeton);
  ASSERT_EQ(lecture["ok"], true) << lecture;
  EXPECT_EQ(lecture["compte"]["id"], "c-nouveau");
  EXPECT_FALSE(lecture["compte"].contains("pin_hash_hex"));
  EXPECT_EQ(lecture["tables"]["demandes_visa"].size(), 2U);
  EXPECT_EQ(lecture["tombstones"].size(), 1U);

  // Écriture, conflit sur une base périmée, renvoi idempotent.
  r = envoyer("POST", "/api/wifi/mutate", mutation("op-1", {{"id", "r3"}, {"observations", "Modifié"}}, 3),
              jeton);
  ASSERT_EQ(r->statut, 200) << r->corps;
  // The upsert on r3 with base 3 is accepted and bumps the record to version 4.
  EXPECT_EQ(r->json()["record"]["version_enregistrement"], 4);
  r = envoyer("POST", "/api/wifi/mutate", mutation("op-2", {{"id", "r3"}, {"observations", "Vieux"}}, 3),
              jeton);
  // op-2 still claims base 3 while r3 is at 4, so it gets 409 with the current record ("Modifié")
  // for the client to merge.
  ASSERT_EQ(r->statut, 409) << r->corps;
  EXPECT_EQ(r->json()["conflit"], true);
  EXPECT_EQ(r->json()["current"]["observations"], "Modifié");
  EXPECT_EQ(r->json()["erreur"], "Conflit de version : cette fiche a été modifiée ailleurs.");
  // Same op_uuid as the accepted write: the reply carries only ok, idempotent and revision, and
  // nothing is applied twice.
  r = envoyer("POST", "/api/wifi/mutate", mutation("op-1", {{"id", "r3"}, {"observations", "Modifié"}}, 3),
              jeton);
  // The revision is read from the reply itself because the test does not fix its value; only the
  // shape of the object is checked.
  EXPECT_EQ(r->json(), JsonO::parse(R"({"ok":true,"idempotent":true,"revision":)" +
                                    std::to_string(r->json()["revision"].get<int>()) + "}"));

  // Un snapshot qui remplace les tables garde l'écriture pas encore tirée.
  auto publie = essai::snapshot_essai();
  // The published snapshot adds row "neuf", so 3 rows come back, and r3 keeps "Modifié" because
  // the unpulled write sits over the published table.
  publie["tables"]["demandes_visa"].push_back({{"id", "neuf"}});
  ASSERT_TRUE(runtime->maj_snapshot(tolvex::lan::serialiser(publie)));
  lecture = snapshot(jeton);
  EXPECT_EQ(lecture["tables"]["demandes_visa"].size(), 3U);
  EXPECT_EQ(chercher(lecture["tables"]["demandes_visa"], "r3")["observations"], "Modifié");

  // Le tirage remet l'écriture une seule fois, avec les comptes et invitations changés.
  auto tirage = tirer();
  // Exactly one mutation even though op-1 was sent twice, and it is attributed to the
  // collaborator's identifier.
  ASSERT_EQ(tirage["mutations"].size(), 1U) << tirage;
  EXPECT_EQ(tirage["mutations"][0]["utilisateur"], "collab.01");
  EXPECT_EQ(tirage["mutations"][0]["record"]["observations"], "Modifié");
  EXPECT_EQ(chercher(tirage["comptes_maj"], "c-nouveau")["pin_hash_hex"], std::string(64, 'c'));
  EXPECT_EQ(tirage["invitations_maj"][0]["statut"], "consommee");
  EXPECT_EQ(tirage["sessions"].size(), 1U);
  // The 100-character label from the login comes back trimmed to 80.
  EXPECT_EQ(tirage["sessions"][0]["device_label"], std::string(80, 'x'));
  // A second pull right away has nothing left: mutations empty, account and invitation changes
  // null.
  tirage = tirer();
  EXPECT_TRUE(tirage["mutations"].empty());
  EXPECT_TRUE(tirage["comptes_maj"].is_null());
  EXPECT_TRUE(tirage["invitations_maj"].is_null());

  // Révocation par le Propriétaire : 401 ensuite, même au bon moment.
  runtime->revoquer(jeton);
  // Refused with 401 even though the session is well inside its inactivity window.
  r = envoyer("GET", "/api/wifi/snapshot", nullptr, jeton);
  EXPECT_EQ(r->statut, 401);
  EXPECT_EQ(erreur(r), "Session révoquée par le Propriétaire.");
  // A revoked session is no longer listed in the pull.
  EXPECT_TRUE(tirer()["sessions"].empty());
}

TEST_F(LanSessions, VerificationDeSessionDansSonOrdre) {
  const auto jeton = connecter("oper");
  auto modifie = jeton;
  // Flips the last character so the token keeps a valid shape but matches no session.
  modifie.back() = modifie.back() == '0' ? '1' : '0';
  struct Cas {
    std::string jeton;
    std::uint64_t attente_ms;
    int statut;
    std::string message;
  };
  // Les cas s'enchaînent sur la même horloge.
  for (const auto& c : {
           // The waits add up on one clock: each 299 000 ms wait ends with an accepted request
           // that refreshes activity, so 598 s pass in total; the 301 000 ms wait then exceeds the
           // 300 000 ms limit, and a request with no wait still reports inactivity rather than an
           // unknown session.
           Cas{"", 0, 401, "Jeton de session manquant."},
           Cas{modifie, 0, 401, "Session inconnue ou expirée."},
           Cas{jeton, 299'000, 200, ""},
           Cas{jeton, 299'000, 200, ""},
           Cas{jeton, 301'000, 401, "Session expirée après 5 minutes d'inactivité."},
           // La requête suivante dit encore ce qui s'est passé.
           Cas{jeton, 0, 401, "Session expirée après 5 minutes d'inactivité."},
       }) {
    // Advance first, then request, so each case's wait is measured from the previous request.
    horloge.avancer(c.attente_ms);
    const auto r = envoyer("GET", "/api/wifi/snapshot", nullptr, c.jeton);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->statut, c.statut) << c.message;
    if (c.statut != 200) {
      EXPECT_EQ(erreur(r), c.message);
    }
  }
}

// Calls verifier_session directly on a hand-built state with a fixed clock, to pin down the
// boundaries without any HTTP.
TEST(LanVerificationSession, LimitesDeDureeEtDInactivite) {
  tolvex::lan::ContexteWifi ctx;
  // Fixed epoch in milliseconds; every session date is derived from it.
  std::uint64_t maintenant = 1'750'000'000'000ULL;
  ctx.horloge = [&] { return maintenant; };
  ctx.etat.comptes = JsonO::array(
      {{{"id", "c1"}, {"actif", true}, {"role", "operateur"}}, {{"id", "c2"}, {"actif", false}}});
  // age sets the creation time and inactif the last activity, both counted back from maintenant;
  // expire_le_ms is creation plus duree_session_ms.
  auto session = [&](std::string jeton, std::string compte, std::uint64_t age, std::uint64_t inactif) {
    ctx.etat.sessions.push_back({{"token", jeton},
                                 {"compte_id", compte},
                                 {"cree_le_ms", maintenant - age},
                                 {"derniere_activite_ms", maintenant - inactif},
                                 {"expire_le_ms", maintenant - age + tolvex::lan::duree_session_ms},
                                 {"revoquee", false}});
  };
  const std::uint64_t jour = tolvex::lan::duree_session_ms;
  // 300 000 ms of inactivity is exactly the limit and is accepted; 300 001 ms is refused, so the
  // bound is inclusive.
  session("a-300000", "c1", 1000, 300'000);
  session("b-300001", "c1", 1000, 300'001);
  // Created jour + 1 ms ago, so expire_le_ms is 1 ms in the past even though its last activity was
  // only a minute ago.
  session("c-24h", "c1", jour + 1, 60'000);
  session("d-futur", "c1", 1000, 0);
  // Last activity 50 s in the future; it is still accepted and gets stamped to maintenant after
  // verification.
  ctx.etat.sessions[3]["derniere_activite_ms"] = maintenant + 50'000;  // horloge reculée
  // e points to an account that does not exist, f to an inactive one, and g has no dates at all.
  session("e-orphelin", "c-absent", 1000, 0);
  session("f-inactif", "c2", 1000, 0);
  ctx.etat.sessions.push_back({{"token", "g-sans-dates"}, {"compte_id", "c1"}});

  // Filtre des sessions actives (état, tirage) : 300 000 ms d'inactivité passent, pas 300 001.
  std::vector<std::string> actives;
  // The time filter keeps a, d, e and f and drops b, c and g: it looks only at dates, not at
  // whether the account exists or is active.
  for (const auto& s : tolvex::lan::sessions_actives(ctx.etat.sessions, maintenant)) {
    actives.push_back(s["token"]);
  }
  EXPECT_EQ(actives, (std::vector<std::string>{"a-300000", "d-futur", "e-orphelin", "f-inactif"}));

  struct Cas {
    const char* jeton;
    const char* message;  // vide : acceptée
  };
  for (const auto& [jeton, message] : {
           Cas{"a-300000", ""},
           Cas{"b-300001", "Session expirée après 5 minutes d'inactivité."},
           Cas{"c-24h", "Session expirée (durée maximale de 24 heures atteinte)."},
           Cas{"d-futur", ""},
           Cas{"e-orphelin", "Compte collaborateur introuvable."},
           Cas{"f-inactif", "Ce compte a été révoqué par le Propriétaire."},
           Cas{"g-sans-dates", "Session expirée (durée maximale de 24 heures atteinte)."},
       }) {
    // On success, position indexes ctx.etat.sessions, and that entry's derniere_activite_ms has
    // been set to maintenant.
    const auto r = tolvex::lan::verifier_session(ctx, jeton);
    if (*message == '\0') {
      ASSERT_TRUE(r.has_value()) << jeton;
      EXPECT_EQ(ctx.etat.sessions[r->position]["derniere_activite_ms"], maintenant) << jeton;
    } else {
      ASSERT_FALSE(r.has_value()) << jeton;
      // Every refusal here is a 401 whose body is a JSON text holding the message.
      EXPECT_EQ(r.error().statut, 401);
      EXPECT_EQ(JsonO::parse(r.error().corps)["erreur"], message) << jeton;
    }
  }
  // Les sessions refusées pour durée, inactivité ou compte inactif restent refusées, pour la
  // même raison.
  EXPECT_EQ(JsonO::parse(tolvex::lan::verifier_session(ctx, "b-300001").error().corps)["erreur"],
            "Session expirée après 5 minutes d'inactivité.");
  // The orphan gives the same message on a second check.
  EXPECT_EQ(JsonO::parse(tolvex::lan::verifier_session(ctx, "e-orphelin").error().corps)["erreur"],
            "Compte collaborateur introuvable.");
}

// Le PIN du poste seul ne fait pas entrer le Propriétaire par le réseau : il lui faut le mot de
// passe réseau défini dans ses paramètres.
TEST_F(LanSessions, ProprietaireSurLeWifiAvecSonMotDePasseReseauSeulement) {
  // The same refusal text comes back from both the salt route and the login route while the owner
  // has no network password.
  const std::string refus =
      "Le compte Propriétaire ne se connecte par le Wi-Fi qu'avec un mot de passe réseau : "
      "définissez-le dans Paramètres sur l'appareil maître.";
  const JsonO pin_seul = {{"identifiant", "proprietaire"}, {"pin_hash_hex", essai::pin_hash}};
  auto r = envoyer("GET", "/api/wifi/salt?identifiant=proprietaire");
  EXPECT_EQ(r->statut, 403);
  EXPECT_EQ(erreur(r), refus);
  r = envoyer("POST", "/api/wifi/login", pin_seul);
  EXPECT_EQ(r->statut, 403);
  EXPECT_EQ(erreur(r), refus);

  // Puts a password hash on the snapshot's first account; the following requests treat it as the
  // owner's.
  auto snapshot = essai::snapshot_essai();
  snapshot["comptes"][0]["mot_de_passe_hash_hex"] = essai::mdp_hash;
  ASSERT_TRUE(runtime->maj_snapshot(tolvex::lan::serialiser(snapshot)));
  r = envoyer("GET", "/api/wifi/salt?identifiant=proprietaire");
  EXPECT_EQ(r->statut, 200);
  EXPECT_EQ(r->json()["a_mot_de_passe"], true);
  // With a password now set, the PIN alone fails as a wrong password and no longer gets the 403.
  EXPECT_EQ(erreur(envoyer("POST", "/api/wifi/login", pin_seul)), "Mot de passe incorrect.");
  // A full login now yields a 64-character token.
  EXPECT_EQ(connecter("proprietaire", true).size(), 64U);
}

TEST_F(LanSessions, RefusDeConnexionEtDInvitation) {
  struct Cas {
    const char* route;
    JsonO corps;
    int statut;
    std::string message;
  };
  // Cases 0 to 5 are logins and the rest are joins; an empty PIN hash and a 63-character one both
  // count as a wrong PIN. The two identical expired-code cases show that a second attempt on an
  // expired invitation still reports the expiry.
  const Cas cas[] = {
      {"/api/wifi/login",
       {{"identifiant", "personne"}, {"pin_hash_hex", essai::pin_hash}},
       401,
       "Identifiant introuvable sur l'appareil maître."},
      {"/api/wifi/login",
       {{"identifiant", "inactif"}, {"pin_hash_hex", essai::pin_hash}},
       403,
       "Ce compte collaborateur a été révoqué par le Propriétaire."},
      {"/api/wifi/login", {{"identifiant", "oper"}, {"pin_hash_hex", ""}}, 401, "Code PIN incorrect."},
      {"/api/wifi/login",
       {{"identifiant", "oper"}, {"pin_hash_hex", std::string(63, 'a')}},
       401,
       "Code PIN incorrect."},
      {"/api/wifi/login",
       {{"identifiant", "gest"}, {"pin_hash_hex", essai::pin_hash}},
       401,
       "Mot de passe incorrect."},
      {"/api/wifi/login",
       {{"identifiant", "gest"},
        {"pin_hash_hex", essai::pin_hash},
        {"mot_de_passe_hash_hex", essai::pin_hash}},
       401,
       "Mot de passe incorrect."},
      {"/api/wifi/rejoindre",
       {{"code", "999999"}},
       404,
       "Code d'invitation introuvable sur l'appareil maître."},
      {"/api/wifi/rejoindre", JsonO::object(), 404, "Code d'invitation introuvable sur l'appareil maître."},
      {"/api/wifi/rejoindre", {{"code", "333333"}}, 400, "Cette invitation a été annulée."},
      {"/api/wifi/rejoindre", {{"code", "444444"}}, 403, "Ce compte collaborateur a été révoqué."},
      {"/api/wifi/rejoindre",
       {{"code", "222222"}},
       400,
       "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire."},
      {"/api/wifi/rejoindre",
       {{"code", "222222"}},
       400,
       "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire."},
  };
  for (const auto& c : cas) {
    // Cinq échecs de connexion depuis la même adresse la bloquent 30 s, invitations comprises.
    if (&c == &cas[6]) horloge.avancer(30'000);
    const auto r = envoyer("POST", c.route, c.corps);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->statut, c.statut) << c.corps;
    EXPECT_EQ(erreur(r), c.message) << c.corps;
  }
  // An unknown identifier gets 404 from the salt route, and an inactive one gets the revocation
  // message.
  EXPECT_EQ(envoyer("GET", "/api/wifi/salt?identifiant=personne")->statut, 404);
  EXPECT_EQ(erreur(envoyer("GET", "/api/wifi/salt?identifiant=inactif")),
            "Ce compte a été révoqué par le Propriétaire.");
  // L'invitation expirée est marquée, et remise au Propriétaire.
  const auto tirage = tirer();
  // The second entry of the pulled invitation changes is the one marked "expiree" by the failed
  // join.
  EXPECT_EQ(tirage["invitations_maj"][1]["statut"], "expiree");
  // Aucune session n'a été créée, et une déconnexion inconnue répond quand même 200.
  EXPECT_TRUE(tirage["sessions"].empty());
  // Logout with an unknown token, or with no token, still answers 200.
  EXPECT_EQ(envoyer("POST", "/api/wifi/logout", nullptr, "inconnu")->statut, 200);
  EXPECT_EQ(envoyer("POST", "/api/wifi/logout")->statut, 200);

  // Connexion avec mot de passe, puis déconnexion : le jeton ne sert plus.
  const auto jeton = connecter("gest", true);
  EXPECT_EQ(envoyer("POST", "/api/wifi/logout", nullptr, jeton)->statut, 200);
  // After logout the token gets its own message, distinct from revocation and expiry.
  EXPECT_EQ(erreur(envoyer("GET", "/api/wifi/snapshot", nullptr, jeton)),
            "Session fermée : vous vous êtes déconnecté. Reconnectez-vous.");
}

TEST_F(LanSessions, TentativesRepeteesFreinees) {
  const JsonO mauvais = {{"identifiant", "oper"}, {"pin_hash_hex", std::string(64, 'f')}};
  // Five wrong PINs for the same account from the same address reach the threshold.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(envoyer("POST", "/api/wifi/login", mauvais)->statut, 401);
  // Bloqué, même avec le bon PIN.
  auto r = envoyer("POST", "/api/wifi/login", {{"identifiant", "oper"}, {"pin_hash_hex", essai::pin_hash}});
  // The sixth attempt is refused before the PIN is checked, so even the right PIN gets 429.
  EXPECT_EQ(r->statut, 429);
  EXPECT_EQ(r->ligne_etat, "HTTP/1.1 429 Too Many Requests");
  EXPECT_EQ(erreur(r), "Trop de tentatives : réessayez dans 30 secondes.");
  // 10.5 s into a 30 s block leaves 19.5 s, which the message rounds up to 20.
  horloge.avancer(10'500);
  EXPECT_EQ(erreur(envoyer("POST", "/api/wifi/login", mauvais)),
            "Trop de tentatives : réessayez dans 20 secondes.");
  // Les autres routes restent libres.
  EXPECT_EQ(envoyer("GET", "/api/wifi/info")->statut, 200);

  // Le blocage passé, cinq nouveaux échecs bloquent deux fois plus longtemps.
  horloge.avancer(20'000);
  // 30.5 s have passed, so the block is over; five more failures double it to 60 s.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(envoyer("POST", "/api/wifi/login", mauvais)->statut, 401);
  EXPECT_EQ(erreur(envoyer("POST", "/api/wifi/login", mauvais)),
            "Trop de tentatives : réessayez dans 60 secondes.");

  // Un succès remet le compteur du compte à zéro.
  horloge.avancer(60'000);
  // After the 60 s block, a good login succeeds and resets the count.
  EXPECT_FALSE(connecter("oper").empty());
  // Four failures stay under the threshold of five, so the next good login still works.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(envoyer("POST", "/api/wifi/login", mauvais)->statut, 401);
  EXPECT_FALSE(connecter("oper").empty());
}

TEST(LanLimiteur, CodesDInvitationDevinesEtPlafond) {
  tolvex::lan::LimiteurTentatives limiteur;
  std::uint64_t t = 1'000'000'000;
  std::uint64_t attendu = 30;
  // Eight rounds of five failures each give waits of 30, 60, 120, 240, 480, then 900 three times:
  // the block doubles each round up to 900 s.
  for (int blocage = 0; blocage < 8; ++blocage) {
    for (int i = 0; i < 5; ++i) limiteur.echec("pair:10.0.0.9", t);
    EXPECT_EQ(limiteur.attente_s("pair:10.0.0.9", t), attendu);
    // Another address's key is untouched by these failures.
    EXPECT_EQ(limiteur.attente_s("pair:10.0.0.8", t), 0U);
    // Waiting exactly the announced number of seconds leaves 0 s: the block has ended at that
    // instant.
    t += attendu * 1000;
    EXPECT_EQ(limiteur.attente_s("pair:10.0.0.9", t), 0U);
    attendu = std::min<std::uint64_t>(attendu * 2, 900);
  }
  // Après un long silence sans échec, la clé repart de zéro.
  t += 16ULL * 60'000;
  // After 16 minutes with no failure, the key is back to the first 30 s block.
  for (int i = 0; i < 5; ++i) limiteur.echec("pair:10.0.0.9", t);
  EXPECT_EQ(limiteur.attente_s("pair:10.0.0.9", t), 30U);
}

TEST_F(LanSessions, RejoindreDevineFreineParAdresse) {
  for (int i = 0; i < 5; ++i) {
    // Five unknown codes from one address block that address's joins.
    EXPECT_EQ(envoyer("POST", "/api/wifi/rejoindre", {{"code", std::to_string(900000 + i)}})->statut, 404);
  }
  // The correct code is refused with 429 while the block holds.
  EXPECT_EQ(envoyer("POST", "/api/wifi/rejoindre", {{"code", "123456"}})->statut, 429);
  horloge.avancer(30'000);
  // After 30 s the same correct code joins with 200.
  EXPECT_EQ(envoyer("POST", "/api/wifi/rejoindre", {{"code", "123456"}})->statut, 200);
}

// Les freins de devinette, adresse par adresse (127.x.y.z) : chaque cas part d'un serveur neuf
// et vérifie que l'appareil d'un utilisateur qui connaît son PIN reste servi.
TEST_F(LanSessions, UnInconnuNeBloquePasLUtilisateur) {
  // Builds a raw login request; bon_pin false sends 64 'f' characters as the PIN hash.
  const auto login = [](std::string_view identifiant, bool bon_pin) {
    const JsonO corps = {{"identifiant", identifiant},
                         {"pin_hash_hex", bon_pin ? essai::pin_hash : std::string(64, 'f')}};
    return essai::requete("POST", "/api/wifi/login", corps.dump());
  };
  const auto rejoindre = [](std::string_view code) {
    return essai::requete("POST", "/api/wifi/rejoindre", JsonO{{"code", code}}.dump());
  };
  // Sends from the given source address and returns 0 when no reply arrives, so the comparison
  // fails instead of dereferencing.
  const auto statut = [&](std::string_view source, const std::string& brut) {
    const auto r = essai::echanger_depuis(source, port, brut);
    return r ? r->statut : 0;
  };
  struct Cas {
    std::string nom;
    std::function<void()> attaque;
    std::vector<std::tuple<std::string, std::string, int>> ensuite;  // source, requête, statut
  };
  const std::vector<Cas> cas = {
      {"cinq PIN faux d'un inconnu pour un compte",
       [&] {
         // Five wrong PINs from .2 block .2 for that account, but .3 with the right PIN still gets
         // in.
         for (int i = 0; i < 5; ++i) EXPECT_EQ(statut("127.0.0.2", login("oper", false)), 401);
       },
       {{"127.0.0.2", login("oper", true), 429}, {"127.0.0.3", login("oper", true), 200}}},
      {"un inconnu essaie tous les comptes",
       [&] {
         // Ten failures from one address spread over five identifiers block that address, even for
         // "lect", which it never tried.
         for (const char* id : {"gest", "lect", "proprietaire", "inconnu", "oper"}) {
           for (int i = 0; i < 2; ++i) statut("127.0.0.2", login(id, false));
         }
       },
       {{"127.0.0.2", login("lect", true), 429}, {"127.0.0.3", login("lect", true), 200}}},
      {"devinette répartie sur vingt adresses",
       [&] {
         // .3 logs in successfully first; afterwards one failure from each of 20 addresses blocks
         // "oper" for a new address (.9) but not for .3, and .9 can still log in as "lect".
         EXPECT_EQ(statut("127.0.0.3", login("oper", true)), 200);  // l'appareil habituel
         for (int i = 0; i < 20; ++i) {
           EXPECT_EQ(statut("127.0.1." + std::to_string(i + 1), login("oper", false)), 401);
         }
       },
       {{"127.0.0.9", login("oper", true), 429},
        {"127.0.0.3", login("oper", true), 200},
        {"127.0.0.9", login("lect", true), 200}}},
      // Le détenteur d'un bon code n'est jamais retenu parce que d'autres ont deviné.
      {"codes d'invitation devinés depuis vingt adresses",
       [&] {
         for (int i = 0; i < 20; ++i) {
           // Twenty addresses each guess one wrong code; a new address with the right code still
           // joins and then logs in.
           EXPECT_EQ(statut("127.0.2." + std::to_string(i + 1), rejoindre(std::to_string(900000 + i))), 404);
         }
       },
       {{"127.0.0.9", rejoindre("123456"), 200}, {"127.0.0.9", login("lect", true), 200}}},
      {"un inconnu devine des codes depuis une adresse",
       [&] {
         // Five wrong codes from .2 block .2, but .9 still joins with the right code.
         for (int i = 0; i < 5; ++i)
           EXPECT_EQ(statut("127.0.0.2", rejoindre(std::to_string(900000 + i))), 404);
       },
       {{"127.0.0.2", rejoindre("123456"), 429}, {"127.0.0.9", rejoindre("123456"), 200}}},
      {"identifiants devinés par le sel",
       [&] {
         // Ten unknown identifiers looked up from .2 block .2's salt lookups, while .3 gets the
         // salt for "oper".
         for (int i = 0; i < 10; ++i) {
           EXPECT_EQ(
               statut("127.0.0.2", essai::requete("GET", "/api/wifi/salt?identifiant=x" + std::to_string(i))),
               404);
         }
       },
       {{"127.0.0.2", essai::requete("GET", "/api/wifi/salt?identifiant=oper"), 429},
        {"127.0.0.3", essai::requete("GET", "/api/wifi/salt?identifiant=oper"), 200}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Rebuilds the server so each case starts with no throttle or session state from the previous
    // one.
    TearDown();
    SetUp();
    c.attaque();
    for (const auto& [source, brut, attendu] : c.ensuite) EXPECT_EQ(statut(source, brut), attendu) << source;
    // Le client ordinaire est servi pendant ce temps.
    EXPECT_EQ(envoyer("GET", "/api/wifi/info")->statut, 200);
  }
  // Le frein du sel se lève avec le temps (horloge injectée).
  horloge.avancer(30'001);
  // Uses the state left by the last case: 30 001 ms later the salt block on .2 has lifted.
  EXPECT_EQ(statut("127.0.0.2", essai::requete("GET", "/api/wifi/salt?identifiant=oper")), 200);
}

// Une fin de session est sur le disque avant sa réponse : le fichier lu aussitôt (ce qu'un arrêt
// brutal laisserait) la porte déjà, et un hôte redémarré refuse le jeton.
TEST_F(LanSessions, FinDeSessionSurLeDisqueAvantLaReponse) {
  // Path of the persisted Wi-Fi state under the test data directory.
  const auto fichier = donnees.chemin() / "TOLVEX" / "com.tolvex.orsenne" / "wifi_state.json";
  struct Cas {
    std::string nom;
    std::function<void(const std::string&)> finir;
  };
  const std::vector<Cas> cas = {
      {"déconnexion",
       [&](const std::string& jeton) {
         // Logout is sent from its own source address, so earlier traffic from other addresses
         // plays no part.
         const auto r = essai::echanger_depuis("127.0.8.1", port,
                                               essai::requete("POST", "/api/wifi/logout", "{}", jeton));
         EXPECT_EQ(r->statut, 200);
       }},
      {"révocation par le Propriétaire",
       [&](const std::string& jeton) { EXPECT_TRUE(runtime->revoquer(jeton).has_value()); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const auto jeton = connecter("gest", true);
    c.finir(jeton);
    // Parsed with exceptions turned off, so an unreadable file gives a discarded value instead of
    // throwing.
    const auto doc = JsonO::parse(essai::lire_fichier(fichier), nullptr, false);
    bool revoquee = false;
    // The file is read right after the reply with no wait for deferred writes, so the revoked flag
    // must already be on disk when the reply is sent.
    for (const auto& s : doc["sessions"]) revoquee |= s["token"] == jeton && s["revoquee"] == true;
    EXPECT_TRUE(revoquee);
    // A restarted host started from a fresh snapshot no longer knows the token.
    redemarrer_runtime();
    ASSERT_TRUE(runtime->demarrer(port, tolvex::lan::serialiser(essai::snapshot_essai())));
    EXPECT_EQ(erreur(envoyer("GET", "/api/wifi/snapshot", nullptr, jeton)), "Session inconnue ou expirée.");
  }
}

// Un jeton inconnu ne coûte aucune écriture ; une session ouverte finit dans le fichier sans
// que la réponse l'attende ; les sessions d'un compte et les sessions mortes sont bornées.
TEST_F(LanSessions, SessionsBorneesEtEcrituresEconomes) {
  const auto fichier = donnees.chemin() / "TOLVEX" / "com.tolvex.orsenne" / "wifi_state.json";
  // Logout with an unknown 64-character token, and with none, answers 200 and must not touch the
  // disk.
  EXPECT_EQ(envoyer("POST", "/api/wifi/logout", nullptr, std::string(64, 'e'))->statut, 200);
  EXPECT_EQ(envoyer("POST", "/api/wifi/logout")->statut, 200);
  // Ni écriture immédiate (elle serait faite avant la réponse), ni écriture différée en attente.
  runtime->attendre_ecritures_differees();
  // After draining deferred writes, no state file exists, so neither kind of write happened.
  EXPECT_FALSE(std::filesystem::exists(fichier));

  // Les sessions ouvertes vont au fichier par le fil d'écriture différée : lu une fois vidé.
  const auto sessions_du_fichier = [&] {
    // Drains deferred writes before reading, because opened sessions reach the file only through
    // that path.
    runtime->attendre_ecritures_differees();
    const auto doc = JsonO::parse(essai::lire_fichier(fichier), nullptr, false);
    // Gives 0 when the file is missing, not an object, or has no sessions key.
    return doc.is_object() && doc.contains("sessions") ? doc["sessions"].size() : 0U;
  };
  // Twenty-five logins on one account keep only 20 sessions, both in memory and in the file.
  for (int i = 0; i < 25; ++i) connecter("oper");
  EXPECT_EQ(JsonO::parse(runtime->etat())["sessions"].size(), 20U);
  EXPECT_EQ(sessions_du_fichier(), 20U);

  // Une heure après leur dernière activité, les sessions mortes disparaissent.
  horloge.avancer(tolvex::lan::garde_session_morte_ms + 1);
  // One millisecond past garde_session_morte_ms, the pull lists no sessions.
  EXPECT_EQ(JsonO::parse(runtime->tirer())["sessions"].size(), 0U);
  const auto jeton = connecter("gest", true);
  // A new login then rewrites the file with just that one session, so the dead ones are gone from
  // disk too.
  EXPECT_EQ(sessions_du_fichier(), 1U);
  EXPECT_EQ(envoyer("POST", "/api/wifi/logout", nullptr, jeton)->statut, 200);
}
