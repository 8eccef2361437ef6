// Écritures des collaborateurs, par HTTP sur prise réelle.
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "lan_essai.hpp"
#include "mutations_wifi.hpp"

namespace {

using essai::JsonO;

// Every test in this fixture starts with the Gestionnaire logged in with PIN and password. muter
// posts to the write route with that token unless another token is given.
class LanMutations : public essai::ServeurEssai {
 protected:
  void SetUp() override {
    ServeurEssai::SetUp();
    jeton_gest = connecter("gest", true);
  }
  std::optional<essai::ReponseRecue> muter(const JsonO& corps, std::string_view jeton = {}) {
    return envoyer("POST", "/api/wifi/mutate", corps, jeton.empty() ? jeton_gest : jeton);
  }
  // Reads the demandes_visa rows as served to the Gestionnaire; every upsert built below targets
  // this table.
  JsonO lignes() {
    return envoyer("GET", "/api/wifi/snapshot", nullptr, jeton_gest)->json()["tables"]["demandes_visa"];
  }
  std::string jeton_gest;
};

// The record always claims version 99 and est_formation true, and tests expect the server to
// replace both. base_version and force are written only when given, so an absent base differs from
// a base of 0.
JsonO upsert(std::string op, std::string id, std::optional<int> base, bool force = false) {
  JsonO m = {
      {"type", "upsert"},
      {"table", "demandes_visa"},
      {"op_uuid", op},
      {"record",
       {{"id", id}, {"observations", "par " + op}, {"version_enregistrement", 99}, {"est_formation", true}}}};
  if (base) m["base_version"] = *base;
  if (force) m["force"] = true;
  return m;
}

}  // namespace

// Cases run in order against one server, so each starts from the version the previous case left.
TEST_F(LanMutations, VersionsConflitsEtForce) {
  struct Cas {
    std::string id;
    std::optional<int> base;
    bool force;
    int statut;
    int version;  // version stockée attendue (ou celle de `current` en conflit)
  };
  // Chaque cas part de l'état laissé par le précédent : r3 est en version 3 au départ.
  const Cas cas[] = {
      {"nouveau", 7, false, 200, 1},        // nouvel enregistrement : version 1 quoi qu'il arrive
      {"r3", 3, false, 200, 4},             // base = stockée
      {"r3", 6, false, 200, 7},             // base en avance
      {"r3", 2, false, 409, 7},             // base périmée
      {"r3", 2, true, 200, 8},              // forcée
      {"r3", std::nullopt, false, 409, 8},  // sans base sur une fiche existante : conflit
      {"r3", std::nullopt, true, 409, 8},   // même forcée
      {"sans-version", 0, false, 409, -1},  // version absente = 1
      {"sans-version", 1, false, 200, 2},
  };
  // The counter gives each case a fresh op_uuid, so none is taken as a replay. It is already one
  // ahead when the response is checked, hence n - 1 below.
  int n = 0;
  for (const auto& c : cas) {
    const auto r = muter(upsert("op-" + std::to_string(n++), c.id, c.base, c.force));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->statut, c.statut) << c.id << " " << r->corps;
    const auto corps = r->json();
    // Traced from r3 at version 3: base 3 gives 4 and base 6 gives 7. Stale base 2 conflicts with
    // current 7, while forced base 2 gives 8. Without a base, an existing record conflicts even
    // when forced.
    if (c.statut == 409) {
      EXPECT_EQ(corps["ok"], false);
      EXPECT_EQ(corps["conflit"], true);
      EXPECT_EQ(corps["current"]["id"], c.id);
      // A version of -1 marks the record that never stored a version, so its current version is
      // not checked.
      if (c.version > 0) {
        EXPECT_EQ(corps["current"]["version_enregistrement"], c.version);
      }
      continue;
    }
    const auto& record = corps["record"];
    EXPECT_EQ(record["version_enregistrement"], c.version) << c.id;
    // Server-set fields: est_formation becomes false despite the request's true, and the op_uuid
    // is this write's. The modification time is the fixed test clock instant, which this test
    // never advances.
    EXPECT_EQ(record["est_formation"], false);
    EXPECT_EQ(record["op_uuid"], "op-" + std::to_string(n - 1));
    EXPECT_EQ(record["modifie_le"], "2025-06-15T15:06:40.000Z");
  }
  // cree_le : gardé de l'enregistrement stocké, sinon l'instant de l'écriture.
  const auto tables = lignes();
  for (const auto& l : tables) {
    // r3 keeps the creation stamp of its stored record, while every record created by these writes
    // takes the write instant.
    const auto attendu = l["id"] == "r3" ? "2025-01-01T00:00:00.000Z" : "2025-06-15T15:06:40.000Z";
    EXPECT_EQ(l["cree_le"], attendu) << l;
  }
  // Seules les écritures acceptées sont dans la file, dans l'ordre.
  const auto tirage = tirer();
  // The five accepted writes are nouveau, r3 at 4, 7 and 8, and sans-version at 2; the 409 replies
  // are not queued.
  EXPECT_EQ(tirage["mutations"].size(), 5U);
  EXPECT_EQ(tirage["mutations"][0]["record"]["id"], "nouveau");
  EXPECT_EQ(tirage["mutations"][0]["utilisateur"], "gest");
  // Seule l'écriture forcée dit au Propriétaire quelle version elle a remplacée.
  for (std::size_t i = 0; i < tirage["mutations"].size(); ++i) {
    const auto& m = tirage["mutations"][i];
    // Index 3 is the forced write, which replaced stored version 7.
    if (i == 3) {
      EXPECT_EQ(m["version_ecrasee"], 7) << m;
    } else {
      EXPECT_FALSE(m.contains("version_ecrasee")) << m;
    }
  }
}

TEST_F(LanMutations, RolesEtRefus) {
  const auto lecteur = connecter("lect");
  const auto operateur = connecter("oper");
  const JsonO suppression = {{"type", "delete"}, {"table", "demandes_visa"}, {"op_uuid", "d1"}, {"id", "r3"}};
  struct Cas {
    std::string jeton;
    std::string corps;  // texte brut
    int statut;
    std::string message;
  };
  // The revision is read before the refusals so the test can prove none of them moved it.
  const auto revision_avant = JsonO::parse(runtime->etat())["revision"];
  // The Lecteur is refused even for a body that is not JSON, so the role is checked before
  // parsing. For the Gestionnaire, unparsable text gets the same message as missing fields, and a
  // numeric id is refused like an empty one.
  const Cas cas[] = {
      {lecteur, "pas du json", 403, "Rôle Lecteur : accès strictement en lecture seule."},
      {lecteur, upsert("l1", "x", {}).dump(), 403, "Rôle Lecteur : accès strictement en lecture seule."},
      {operateur, suppression.dump(), 403,
       "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire."},
      {jeton_gest, "pas du json", 400, "Paramètres de mutation incomplets (table/op_uuid)."},
      {jeton_gest, R"({"type":"upsert","table":"demandes_visa"})", 400,
       "Paramètres de mutation incomplets (table/op_uuid)."},
      {jeton_gest, R"({"type":"upsert","table":"demandes_visa","op_uuid":"u","record":[1]})", 400,
       "Enregistrement manquant."},
      {jeton_gest, R"({"type":"upsert","table":"demandes_visa","op_uuid":"u","record":{"id":""}})", 400,
       "Identifiant d'enregistrement manquant."},
      {jeton_gest, R"({"type":"upsert","table":"demandes_visa","op_uuid":"u","record":{"id":5}})", 400,
       "Identifiant d'enregistrement manquant."},
      {jeton_gest, R"({"type":"delete","table":"demandes_visa","op_uuid":"u"})", 400,
       "Identifiant à supprimer manquant."},
      {jeton_gest, R"({"type":"copier","table":"demandes_visa","op_uuid":"u"})", 400,
       "Type de mutation inconnu."},
      // Imbrication excessive, objet trop grand : refusés avant toute analyse.
      {jeton_gest, std::string(10000, '[') + std::string(10000, ']'), 400,
       "Requête trop volumineuse ou trop imbriquée."},
      {jeton_gest,
       R"({"type":"upsert","table":"demandes_visa","op_uuid":"u","record":[)" +
           [] {
             // Builds 60001 zeros: a flat record that is oversized rather than deeply nested.
             std::string l = "0";
             for (int i = 0; i < 60000; ++i) l += ",0";
             return l;
           }() +
           "]}",
       400, "Requête trop volumineuse ou trop imbriquée."},
  };
  for (const auto& c : cas) {
    // The raw request helper is used instead of muter so that bodies that are not JSON can be sent
    // unchanged.
    const auto r = essai::echanger(port, essai::requete("POST", "/api/wifi/mutate", c.corps, c.jeton));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->statut, c.statut) << c.corps.substr(0, 80);
    EXPECT_EQ(r->json()["erreur"], c.message) << c.corps.substr(0, 80);
  }
  // Un refus ne change rien.
  EXPECT_EQ(JsonO::parse(runtime->etat())["revision"], revision_avant);
  EXPECT_TRUE(tirer()["mutations"].empty());
  // L'opérateur peut écrire.
  EXPECT_EQ(muter(upsert("o1", "r3", 3), operateur)->statut, 200);
}

TEST_F(LanMutations, SuppressionsTombstonesEtIdempotence) {
  // The same op_uuid is sent twice; the second reply carries idempotent true instead of deleting
  // again.
  const JsonO suppr = {{"type", "delete"}, {"table", "demandes_visa"}, {"op_uuid", "d1"}, {"id", "r3"}};
  auto r = muter(suppr);
  ASSERT_EQ(r->statut, 200) << r->corps;
  EXPECT_FALSE(r->json().contains("idempotent"));
  r = muter(suppr);
  EXPECT_EQ(r->json()["idempotent"], true);
  // Suppression d'un inconnu et d'une table absente : refusées, sans pierre tombale ni file.
  const auto inconnu =
      muter({{"type", "delete"}, {"table", "pieces_antirefus"}, {"op_uuid", "d2"}, {"id", "x"}});
  // Both a table absent from the snapshot and a record already deleted, sent under a new op_uuid,
  // give 404.
  EXPECT_EQ(inconnu->statut, 404);
  EXPECT_EQ(inconnu->json()["erreur"], "Fiche introuvable : elle a déjà été supprimée ou n'existe pas.");
  EXPECT_EQ(muter({{"type", "delete"}, {"table", "demandes_visa"}, {"op_uuid", "d3"}, {"id", "r3"}})->statut,
            404);
  auto snapshot = envoyer("GET", "/api/wifi/snapshot", nullptr, jeton_gest)->json();
  // One demandes_visa row remains. The trial snapshot already held one tombstone, so r3's is the
  // second, stamped with the deleting account and the clock instant.
  EXPECT_EQ(snapshot["tables"]["demandes_visa"].size(), 1U);
  EXPECT_FALSE(snapshot["tables"].contains("pieces_antirefus"));
  ASSERT_EQ(snapshot["tombstones"].size(), 2U);
  EXPECT_EQ(snapshot["tombstones"][1]["id"], "r3");
  EXPECT_EQ(snapshot["tombstones"][1]["deleted_by"], "gest");
  EXPECT_EQ(snapshot["tombstones"][1]["deleted_at"], "2025-06-15T15:06:40.000Z");
  // Recréer un enregistrement supprimé retire son tombstone.
  EXPECT_EQ(muter(upsert("u1", "mort", {}))->statut, 200);
  // r3 has no stored row any more, so an upsert without a base is accepted as a creation. After
  // both creations the tombstone list is empty, so the older tombstone was the one for "mort".
  EXPECT_EQ(muter(upsert("u2", "r3", {}))->statut, 200);
  snapshot = envoyer("GET", "/api/wifi/snapshot", nullptr, jeton_gest)->json();
  EXPECT_TRUE(snapshot["tombstones"].empty());

  const auto tirage = tirer();
  // The queue holds d1, u1 and u2, since the idempotent replay and both 404 replies add nothing.
  // The queued delete keeps only op_uuid, type, table, id and the author.
  ASSERT_EQ(tirage["mutations"].size(), 3U);
  EXPECT_EQ(tirage["mutations"][0], JsonO::parse(R"({"op_uuid":"d1","type":"delete","table":"demandes_visa",
    "id":"r3","utilisateur":"gest"})"));
}

TEST(LanMutationsDirectes, ListeDesOperationsLimiteeAuxMillePlusRecentes) {
  // Drives route_mutate directly, without HTTP, on a context with one active Gestionnaire and an
  // unexpired session.
  tolvex::lan::ContexteWifi ctx;
  ctx.horloge = [] { return 1'750'000'000'000ULL; };
  ctx.etat.comptes = JsonO::array({{{"id", "g"}, {"actif", true}, {"role", "gestionnaire"}}});
  ctx.etat.sessions = JsonO::array({{{"token", "jeton"},
                                     {"compte_id", "g"},
                                     {"derniere_activite_ms", 1'750'000'000'000ULL},
                                     {"expire_le_ms", 1'750'100'000'000ULL}}});
  auto muter = [&](std::string op) {
    tolvex::lan::Requete r;
    r.jeton = "jeton";
    return JsonO::parse(tolvex::lan::route_mutate(ctx, r, upsert(op, "r-" + op, {})).corps);
  };
  for (int i = 0; i < 1001; ++i) ASSERT_EQ(muter("op-" + std::to_string(i))["ok"], true);
  // 1001 distinct writes leave 1000 remembered op_uuids, with op-0, the oldest, dropped.
  EXPECT_EQ(ctx.etat.applied_op_uuids.size(), 1000U);
  EXPECT_EQ(ctx.etat.applied_op_uuids.front(), "op-1");
  // La plus ancienne est oubliée : renvoyée, elle ne réécrit pas sa fiche (conflit, sans version
  // de départ) ; la suivante reste connue.
  EXPECT_EQ(muter("op-0")["conflit"], true);
  EXPECT_EQ(muter("op-2")["idempotent"], true);
}

TEST_F(LanMutations, CinquanteEcrituresSimultaneesDUneMemeVersion) {
  std::vector<std::future<int>> reponses;
  for (int i = 0; i < 50; ++i) {
    // Cinquante appareils : une adresse chacun (une seule n'a droit qu'à quelques connexions).
    reponses.push_back(std::async(std::launch::async, [this, i] {
      const auto r = essai::echanger_depuis(
          "127.0.5." + std::to_string(i + 1), port,
          essai::requete("POST", "/api/wifi/mutate", upsert("par-" + std::to_string(i), "r3", 3).dump(),
                         jeton_gest));
      // A missing reply counts as 0, neither success nor conflict, so the totals below would then
      // fail.
      return r ? r->statut : 0;
    }));
  }
  int succes = 0;
  int conflits = 0;
  for (auto& f : reponses) {
    const int statut = f.get();
    succes += statut == 200;
    conflits += statut == 409;
  }
  // All fifty send base 3 on r3. Exactly one write wins and moves r3 to 4, the rest see a stale
  // base, and only the winner is queued.
  EXPECT_EQ(succes, 1);
  EXPECT_EQ(conflits, 49);
  const auto tirage = tirer();
  ASSERT_EQ(tirage["mutations"].size(), 1U);
  EXPECT_EQ(tirage["mutations"][0]["record"]["version_enregistrement"], 4);
}

// Corps qui dépassent ce que l'interface sait tenir ou visent une table hors des modules :
// refusés sans rien changer, et l'écriture ordinaire passe ensuite.
TEST_F(LanMutations, VersionsEtTablesHorsLimites) {
  struct Cas {
    std::string nom;
    JsonO corps;
    int statut;
    std::string erreur;
  };
  // Sets base_version from a 64-bit value so that numbers beyond int can be sent.
  auto avec_base = [](std::string op, std::string id, std::uint64_t base) {
    JsonO m = upsert(std::move(op), std::move(id), std::nullopt);
    m["base_version"] = base;
    return m;
  };
  JsonO comptes = upsert("t1", "c-prop", std::nullopt);
  comptes["table"] = "comptes";
  comptes["record"]["role"] = "proprietaire";
  JsonO suppression_comptes = {{"type", "delete"}, {"table", "comptes"}, {"op_uuid", "t2"}, {"id", "c-prop"}};
  // Versions must stay within 2^53, the range where every integer is exact as a JSON double. Base
  // 2^53 is refused because the next version would be 2^53 + 1, and 2^53 + 1 is refused even for a
  // new record. The comptes table gets the same message as a missing table.
  const Cas cas[] = {
      {"2^64 - 1", avec_base("v1", "r3", 18446744073709551615ULL), 400, "Version d'enregistrement invalide."},
      {"2^64 - 2", avec_base("v2", "r3", 18446744073709551614ULL), 400, "Version d'enregistrement invalide."},
      {"2^53 + 1", avec_base("v3", "nouveau", (1ULL << 53) + 1), 400, "Version d'enregistrement invalide."},
      {"2^53 : la suivante dépasserait", avec_base("v4", "r3", 1ULL << 53), 400,
       "Version d'enregistrement invalide."},
      {"table comptes", comptes, 400, "Paramètres de mutation incomplets (table/op_uuid)."},
      {"suppression dans comptes", suppression_comptes, 400,
       "Paramètres de mutation incomplets (table/op_uuid)."},
  };
  const auto revision = JsonO::parse(runtime->etat())["revision"];
  for (const auto& c : cas) {
    const auto r = muter(c.corps);
    ASSERT_TRUE(r.has_value()) << c.nom;
    EXPECT_EQ(r->statut, c.statut) << c.nom;
    EXPECT_EQ(r->json()["erreur"], c.erreur) << c.nom;
  }
  EXPECT_EQ(JsonO::parse(runtime->etat())["revision"], revision);
  EXPECT_TRUE(tirer()["mutations"].empty());

  // The largest accepted base, 2^53 - 1, stores exactly 2^53.
  const auto limite = muter(avec_base("v5", "r3", (1ULL << 53) - 1));
  EXPECT_EQ(limite->statut, 200);
  EXPECT_EQ(limite->json()["record"]["version_enregistrement"], 1ULL << 53);
  // An ordinary write right after shows the refusals left the route usable.
  EXPECT_EQ(muter(upsert("v6", "autre", std::nullopt))->statut, 200);
}

// Une écriture acceptée est sur le disque avant sa réponse 200.
TEST_F(LanMutations, EcritureSurLeDisqueAvantLaReponse) {
  // The state file sits in the temporary data folder, under TOLVEX/com.tolvex.orsenne.
  const auto fichier = donnees.chemin() / "TOLVEX" / "com.tolvex.orsenne" / "wifi_state.json";
  for (int i = 0; i < 5; ++i) {
    const std::string op = "disque-" + std::to_string(i);
    ASSERT_EQ(muter(upsert(op, "r-" + op, std::nullopt))->statut, 200);
    // The file is read right after each 200 with no wait, so the op must already be both
    // remembered and pending on disk.
    const auto doc = JsonO::parse(essai::lire_fichier(fichier));
    EXPECT_EQ(doc["applied_op_uuids"].back(), op);
    EXPECT_EQ(doc["mutations_en_attente"].back()["op_uuid"], op);
  }
}

// Dossier d'état impossible à écrire : l'écriture n'est pas déclarée acceptée (503, rien ne
// change), le Propriétaire le voit dans l'état et le tirage ; le disque rendu, le renvoi de la
// même écriture est accepté pour de bon.
TEST_F(LanMutations, DisqueIndisponibleRefuseSansRienChanger) {
  const auto dossier = donnees.chemin() / "TOLVEX";
  const auto fichier = dossier / "com.tolvex.orsenne" / "wifi_state.json";
  // Polls up to 100 times at 20 ms, two seconds in all.
  for (int i = 0; i < 100 && !std::filesystem::exists(fichier); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // écriture différée de la connexion
  }
  ASSERT_TRUE(std::filesystem::exists(fichier));
  std::filesystem::remove_all(dossier);
  std::ofstream(dossier) << "un fichier à la place du dossier";  // même root ne peut y écrire

  const auto revision = JsonO::parse(runtime->etat())["revision"];
  const JsonO suppression = {{"type", "delete"}, {"table", "demandes_visa"}, {"op_uuid", "d2"}, {"id", "r3"}};
  for (const auto& corps : {upsert("d1", "r3", 3), suppression}) {
    const auto r = muter(corps);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->ligne_etat, "HTTP/1.1 503 Service Unavailable");
    EXPECT_TRUE(r->json()["erreur"].get<std::string>().starts_with(
        "L'appareil maître ne peut pas enregistrer son état sur le disque : "))
        << r->corps;
  }
  const auto etat = JsonO::parse(runtime->etat());
  EXPECT_EQ(etat["revision"], revision);
  EXPECT_NE(etat["erreur_fichier_etat"], "");
  // r3 is still at version 3 and both rows remain, so neither the refused upsert nor the refused
  // delete changed anything in memory.
  EXPECT_EQ(lignes()[0]["version_enregistrement"], 3);
  EXPECT_EQ(lignes().size(), 2U);
  const auto tirage = tirer();
  EXPECT_TRUE(tirage["mutations"].empty());
  EXPECT_NE(tirage["erreur_fichier_etat"], "");

  // Removing the blocking file lets the folder be created again. The same op_uuid d1 is then
  // applied as new, at version 4, because the refused attempt was never recorded.
  std::filesystem::remove(dossier);
  const auto r = muter(upsert("d1", "r3", 3));
  EXPECT_EQ(r->statut, 200);
  EXPECT_EQ(r->json()["record"]["version_enregistrement"], 4);
  EXPECT_EQ(JsonO::parse(runtime->etat())["erreur_fichier_etat"], "");
  EXPECT_EQ(JsonO::parse(essai::lire_fichier(fichier))["applied_op_uuids"].back(), "d1");
}

TEST(LanMutationsDirectes, SuppressionsBornees) {
  tolvex::lan::ContexteWifi ctx;
  ctx.horloge = [] { return 1'750'000'000'000ULL; };
  ctx.etat.comptes = JsonO::array({{{"id", "g"}, {"actif", true}, {"role", "gestionnaire"}}});
  ctx.etat.sessions = JsonO::array({{{"token", "jeton"},
                                     {"compte_id", "g"},
                                     {"derniere_activite_ms", 1'750'000'000'000ULL},
                                     {"expire_le_ms", 1'750'100'000'000ULL}}});
  tolvex::lan::Requete r;
  r.jeton = "jeton";
  auto& lignes = ctx.etat.tables["budget_visa"];
  lignes = JsonO::array();
  // Creates 2001 rows, id-0 to id-2000; each is deleted below by its own op_uuid.
  for (int i = 0; i < 2001; ++i) lignes.push_back({{"id", "id-" + std::to_string(i)}});
  for (int i = 0; i < 2001; ++i) {
    const std::string n = std::to_string(i);
    const JsonO corps = {
        {"type", "delete"}, {"table", "budget_visa"}, {"op_uuid", "op-" + n}, {"id", "id-" + n}};
    ASSERT_EQ(tolvex::lan::route_mutate(ctx, r, corps).statut, 200);
  }
  // Remembered op_uuids stop at 1000 and tombstones at 2000, each dropping the oldest first, so
  // id-0 is the only tombstone lost.
  EXPECT_EQ(ctx.etat.applied_op_uuids.size(), 1000U);
  EXPECT_EQ(ctx.etat.applied_op_uuids.back(), "op-2000");
  ASSERT_EQ(ctx.etat.tombstones.size(), 2000U);
  EXPECT_EQ(ctx.etat.tombstones.front()["id"], "id-1");
  EXPECT_EQ(ctx.etat.tombstones.back()["id"], "id-2000");
}
