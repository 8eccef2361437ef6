// Écritures des collaborateurs, par HTTP sur prise réelle.
#include <future>
#include <thread>
#include <vector>

#include "lan_essai.hpp"
#include "mutations_wifi.hpp"

namespace {

using essai::JsonO;

class LanMutations : public essai::ServeurEssai {
 protected:
  void SetUp() override {
    ServeurEssai::SetUp();
    jeton_gest = connecter("gest", true);
  }
  std::optional<essai::ReponseRecue> muter(const JsonO& corps, std::string_view jeton = {}) {
    return envoyer("POST", "/api/wifi/mutate", corps, jeton.empty() ? jeton_gest : jeton);
  }
  JsonO lignes() {
    return envoyer("GET", "/api/wifi/snapshot", nullptr, jeton_gest)->json()["tables"]["dossiers"];
  }
  std::string jeton_gest;
};

JsonO upsert(std::string op, std::string id, std::optional<int> base, bool force = false) {
  JsonO m = {{"type", "upsert"},
             {"table", "dossiers"},
             {"op_uuid", op},
             {"record",
              {{"id", id}, {"nom", "par " + op}, {"version_enregistrement", 99}, {"est_formation", true}}}};
  if (base) m["base_version"] = *base;
  if (force) m["force"] = true;
  return m;
}

}  // namespace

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
      {"r3", std::nullopt, false, 200, 9},  // sans base : pas de conflit
      {"sans-version", 0, false, 409, -1},  // version absente = 1
      {"sans-version", 1, false, 200, 2},
  };
  int n = 0;
  for (const auto& c : cas) {
    const auto r = muter(upsert("op-" + std::to_string(n++), c.id, c.base, c.force));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->statut, c.statut) << c.id << " " << r->corps;
    const auto corps = r->json();
    if (c.statut == 409) {
      EXPECT_EQ(corps["ok"], false);
      EXPECT_EQ(corps["conflit"], true);
      EXPECT_EQ(corps["current"]["id"], c.id);
      if (c.version > 0) {
        EXPECT_EQ(corps["current"]["version_enregistrement"], c.version);
      }
      continue;
    }
    const auto& record = corps["record"];
    EXPECT_EQ(record["version_enregistrement"], c.version) << c.id;
    EXPECT_EQ(record["est_formation"], false);
    EXPECT_EQ(record["op_uuid"], "op-" + std::to_string(n - 1));
    EXPECT_EQ(record["modifie_le"], "2025-06-15T15:06:40.000Z");
  }
  // cree_le : gardé de l'enregistrement stocké, sinon l'instant de l'écriture.
  const auto tables = lignes();
  for (const auto& l : tables) {
    const auto attendu = l["id"] == "r3" ? "2025-01-01T00:00:00.000Z" : "2025-06-15T15:06:40.000Z";
    EXPECT_EQ(l["cree_le"], attendu) << l;
  }
  // Seules les écritures acceptées sont dans la file, dans l'ordre.
  const auto tirage = tirer();
  EXPECT_EQ(tirage["mutations"].size(), 6U);
  EXPECT_EQ(tirage["mutations"][0]["record"]["id"], "nouveau");
  EXPECT_EQ(tirage["mutations"][0]["utilisateur"], "gest");
}

TEST_F(LanMutations, RolesEtRefus) {
  const auto lecteur = connecter("lect");
  const auto operateur = connecter("oper");
  const JsonO suppression = {{"type", "delete"}, {"table", "dossiers"}, {"op_uuid", "d1"}, {"id", "r3"}};
  struct Cas {
    std::string jeton;
    std::string corps;  // texte brut
    int statut;
    std::string message;
  };
  const auto revision_avant = JsonO::parse(runtime->etat())["revision"];
  const Cas cas[] = {
      {lecteur, "pas du json", 403, "Rôle Lecteur : accès strictement en lecture seule."},
      {lecteur, upsert("l1", "x", {}).dump(), 403, "Rôle Lecteur : accès strictement en lecture seule."},
      {operateur, suppression.dump(), 403,
       "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire."},
      {jeton_gest, "pas du json", 400, "Paramètres de mutation incomplets (table/op_uuid)."},
      {jeton_gest, R"({"type":"upsert","table":"dossiers"})", 400,
       "Paramètres de mutation incomplets (table/op_uuid)."},
      {jeton_gest, R"({"type":"upsert","table":"dossiers","op_uuid":"u","record":[1]})", 400,
       "Enregistrement manquant."},
      {jeton_gest, R"({"type":"upsert","table":"dossiers","op_uuid":"u","record":{"id":""}})", 400,
       "Identifiant d'enregistrement manquant."},
      {jeton_gest, R"({"type":"upsert","table":"dossiers","op_uuid":"u","record":{"id":5}})", 400,
       "Identifiant d'enregistrement manquant."},
      {jeton_gest, R"({"type":"delete","table":"dossiers","op_uuid":"u"})", 400,
       "Identifiant à supprimer manquant."},
      {jeton_gest, R"({"type":"copier","table":"dossiers","op_uuid":"u"})", 400, "Type de mutation inconnu."},
      // Imbrication excessive : lue comme un objet vide.
      {jeton_gest, std::string(10000, '[') + std::string(10000, ']'), 400,
       "Paramètres de mutation incomplets (table/op_uuid)."},
  };
  for (const auto& c : cas) {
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
  const JsonO suppr = {{"type", "delete"}, {"table", "dossiers"}, {"op_uuid", "d1"}, {"id", "r3"}};
  auto r = muter(suppr);
  ASSERT_EQ(r->statut, 200) << r->corps;
  EXPECT_FALSE(r->json().contains("idempotent"));
  r = muter(suppr);
  EXPECT_EQ(r->json()["idempotent"], true);
  // Suppression d'un inconnu et d'une table absente : acceptées, tombstone et file.
  EXPECT_EQ(muter({{"type", "delete"}, {"table", "visas"}, {"op_uuid", "d2"}, {"id", "x"}})->statut, 200);
  auto snapshot = envoyer("GET", "/api/wifi/snapshot", nullptr, jeton_gest)->json();
  EXPECT_EQ(snapshot["tables"]["dossiers"].size(), 1U);
  EXPECT_FALSE(snapshot["tables"].contains("visas"));
  ASSERT_EQ(snapshot["tombstones"].size(), 3U);
  EXPECT_EQ(snapshot["tombstones"][1]["id"], "r3");
  EXPECT_EQ(snapshot["tombstones"][1]["deleted_by"], "gest");
  EXPECT_EQ(snapshot["tombstones"][1]["deleted_at"], "2025-06-15T15:06:40.000Z");
  // Recréer un enregistrement supprimé retire son tombstone.
  EXPECT_EQ(muter(upsert("u1", "mort", {}))->statut, 200);
  EXPECT_EQ(muter(upsert("u2", "r3", {}))->statut, 200);
  snapshot = envoyer("GET", "/api/wifi/snapshot", nullptr, jeton_gest)->json();
  ASSERT_EQ(snapshot["tombstones"].size(), 1U);
  EXPECT_EQ(snapshot["tombstones"][0]["table"], "visas");

  const auto tirage = tirer();
  ASSERT_EQ(tirage["mutations"].size(), 4U);
  EXPECT_EQ(tirage["mutations"][0], JsonO::parse(R"({"op_uuid":"d1","type":"delete","table":"dossiers",
    "id":"r3","utilisateur":"gest"})"));
}

TEST(LanMutationsDirectes, ListeDesOperationsLimiteeAuxMillePlusRecentes) {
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
    r.corps = upsert(op, "r-" + op, {}).dump();
    return JsonO::parse(tolvex::lan::route_mutate(ctx, r).corps);
  };
  for (int i = 0; i < 1001; ++i) ASSERT_EQ(muter("op-" + std::to_string(i))["ok"], true);
  EXPECT_EQ(ctx.etat.applied_op_uuids.size(), 1000U);
  EXPECT_EQ(ctx.etat.applied_op_uuids.front(), "op-1");
  // La plus ancienne est oubliée : renvoyée, elle est réappliquée ; la suivante reste connue.
  EXPECT_FALSE(muter("op-0").contains("idempotent"));
  EXPECT_EQ(muter("op-2")["idempotent"], true);
}

TEST_F(LanMutations, CinquanteEcrituresSimultaneesDUneMemeVersion) {
  std::vector<std::future<int>> reponses;
  for (int i = 0; i < 50; ++i) {
    reponses.push_back(std::async(std::launch::async, [this, i] {
      const auto r = muter(upsert("par-" + std::to_string(i), "r3", 3));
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
  EXPECT_EQ(succes, 1);
  EXPECT_EQ(conflits, 49);
  const auto tirage = tirer();
  ASSERT_EQ(tirage["mutations"].size(), 1U);
  EXPECT_EQ(tirage["mutations"][0]["record"]["version_enregistrement"], 4);
}
