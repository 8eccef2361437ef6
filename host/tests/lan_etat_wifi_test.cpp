// Changements partiels publiés par le Propriétaire : après chacun, le snapshot servi est celui
// qu'aurait donné la publication complète du même magasin ; un changement qui ne part pas de
// l'état servi ou mal formé ne touche à rien.
#include <functional>

#include "etat_wifi.hpp"
#include "lan_essai.hpp"

namespace {

using essai::JsonO;
using tolvex::lan::EtatWifi;

// Builds a minimal record whose name ends with its id. For example, fiche("d", 2, "Modifié") gives
// nom "Modifié d", so two versions of one id differ in both version and name.
JsonO fiche(const std::string& id, int version, const std::string& nom = "Dossier") {
  return {{"id", id}, {"version_enregistrement", version}, {"nom", nom + " " + id}};
}

// Magasin du Propriétaire : ce qu'une publication complète envoie.
JsonO magasin_initial() {
  // Replaces the shared trial snapshot's tables with three dossiers (b, d and f) and one budget
  // row, all at version 1, and no tombstones. Each call builds a fresh store, so no two cases
  // share one.
  JsonO s = essai::snapshot_essai();
  s["tables"] = {{"dossiers", JsonO::array({fiche("b", 1), fiche("d", 1), fiche("f", 1)})},
                 {"budget", JsonO::array({fiche("x", 1)})}};
  s["tombstones"] = JsonO::array();
  return s;
}

// Écriture d'un collaborateur acceptée et pas encore tirée, comme la route d'écriture la pose.
void ecriture_en_file(EtatWifi& etat, const std::string& table, const JsonO& record) {
  // The op_uuid comes from the record id, as in "op-f" for record f, so queued writes on different
  // ids keep distinct op_uuids.
  const JsonO m = {{"type", "upsert"},
                   {"table", table},
                   {"record", record},
                   {"op_uuid", "op-" + tolvex::lan::texte_ou(record, "id")}};
  // The write goes both into the served tables and into the pending queue. It therefore shows in
  // the served document and is still held server-side when the owner publishes next, which the
  // last case relies on.
  tolvex::lan::rejouer_mutation(etat.tables, m);
  etat.file_mutations.push_back(m);
  etat.tables_changees();
  ++etat.revision;
}

// Document servi, sans la révision (qui compte aussi les écritures) ; le gzip décode au même texte.
JsonO servi(EtatWifi& etat) {
  const auto s = etat.snapshot_servi();
  const std::string clair = s->en_clair("null");
  // Every comparison also checks that the compressed form decodes to exactly the plain text. A
  // failed decode yields "", so the check fails.
  EXPECT_EQ(essai::decompresser_gzip(s->gzip("null")).value_or(""), clair);
  JsonO doc = JsonO::parse(clair);
  doc.erase("revision");
  return doc;
}

// The store is taken by value, so numbering a publication leaves the caller's store untouched.
JsonO publication(JsonO magasin, std::uint64_t numero) {
  magasin["publication"] = numero;
  return magasin;
}

TEST(LanDelta, ChaqueChangementDonneLeSnapshotDUnePublicationComplete) {
  struct Cas {
    const char* nom;
    std::function<void(JsonO& magasin)> changer;    // écriture faite chez le Propriétaire
    JsonO delta;                                    // ce qu'il publie ensuite
    std::function<void(EtatWifi&)> file = nullptr;  // écritures en file côté serveur
  };
  // Each case pairs an owner edit with the delta describing it. "nombre" is the row count the
  // table must have afterwards: inserting c into b, d, f gives 4.
  const Cas cas[] = {
      {"fiche remplacée",
       [](JsonO& m) { m["tables"]["dossiers"][1] = fiche("d", 2, "Modifié"); },
       {{"tables", {{"dossiers", {{"poser", {fiche("d", 2, "Modifié")}}, {"nombre", 3}}}}}}},
      {"fiche créée au milieu",
       [](JsonO& m) { m["tables"]["dossiers"].insert(m["tables"]["dossiers"].begin() + 1, fiche("c", 1)); },
       {{"tables", {{"dossiers", {{"poser", {fiche("c", 1)}}, {"nombre", 4}}}}}}},
      {"fiche supprimée et tombstone",
       [](JsonO& m) {
         // Erasing index 0 removes b and leaves d and f, hence "nombre" 2 and a tombstone for b.
         m["tables"]["dossiers"].erase(0);
         m["tombstones"] = {{{"table", "dossiers"}, {"id", "b"}}};
       },
       {{"tables", {{"dossiers", {{"retirer", {"b"}}, {"nombre", 2}}}}},
        {"tombstones", {{{"table", "dossiers"}, {"id", "b"}}}}}},
      {"nouvelle table, paramètres et comptes",
       [](JsonO& m) {
         m["tables"]["rdv"] = JsonO::array({fiche("r", 1)});
         m["structure"] = {{"nomOrganisme", "Agence Renommée"}};
         // Drops the fifth account. The delta then carries the whole resulting accounts array
         // rather than a change to it.
         m["comptes"].erase(4);
       },
       {{"tables", {{"rdv", {{"poser", {fiche("r", 1)}}, {"nombre", 1}}}}},
        {"structure", {{"nomOrganisme", "Agence Renommée"}}},
        {"comptes",
         [] {
           JsonO c = essai::snapshot_essai()["comptes"];
           c.erase(4);
           return c;
         }()}}},
      {"écritures en file gardées par-dessus",
       [](JsonO& m) {
         // The owner's version 2 of f competes with the collaborator's queued version 3 of f, and
         // a new record a is also queued. Both paths must end with the same served rows.
         m["tables"]["dossiers"][0] = fiche("b", 2, "Propriétaire");
         m["tables"]["dossiers"][2] = fiche("f", 2, "Propriétaire");
       },
       {{"tables",
         {{"dossiers",
           {{"poser", {fiche("b", 2, "Propriétaire"), fiche("f", 2, "Propriétaire")}}, {"nombre", 3}}}}}},
       [](EtatWifi& e) {
         ecriture_en_file(e, "dossiers", fiche("f", 3, "Collaborateur"));
         ecriture_en_file(e, "dossiers", fiche("a", 1, "Collaborateur"));
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EtatWifi partiel;
    JsonO premiere = publication(magasin_initial(), 1);
    tolvex::lan::appliquer_snapshot(partiel, premiere);
    if (c.file) c.file(partiel);
    // Without this call, a delta path that left previously built documents stale would go
    // unnoticed.
    servi(partiel);  // tables déjà sérialisées et compressées avant le changement

    JsonO magasin = magasin_initial();
    c.changer(magasin);
    JsonO delta = c.delta;
    // Base 1 matches the numbered first publication, so the delta is accepted and moves the server
    // to publication 2.
    delta["publication_base"] = 1;
    delta["publication"] = 2;
    const auto r = tolvex::lan::appliquer_delta(partiel, delta);
    ASSERT_TRUE(r.has_value()) << r.error();

    EtatWifi complet;
    // The reference state gets the queued writes before its only publication, while the partial
    // state got them between publications. The comparisons require both orders to give the same
    // document and accounts.
    if (c.file) c.file(complet);
    JsonO entiere = publication(magasin, 2);
    tolvex::lan::appliquer_snapshot(complet, entiere);
    EXPECT_EQ(servi(partiel), servi(complet));
    EXPECT_EQ(partiel.comptes, complet.comptes);
    EXPECT_EQ(partiel.publication, 2U);
  }
}

TEST(LanDelta, DesaccordOuDocumentMalFormeNeTouchentARien) {
  // Adding e to b, d and f makes 4 rows, the count this reusable change announces.
  const JsonO poser_e = JsonO::parse(R"({"dossiers":{"poser":[{"id":"e"}],"nombre":4}})");
  struct Cas {
    const char* nom;
    const char* delta;
    const char* erreur;
  };
  // "changement perdu" claims base 2 while the server is at 1. "nombre en désaccord" announces 5
  // rows where b, d, f plus e make 4. The expected texts are prefixes checked with starts_with.
  const Cas cas[] = {
      {"changement perdu",
       R"({"publication_base":2,"publication":3,"tables":{"dossiers":{"poser":[{"id":"e"}]}}})",
       "Publication complète requise : le serveur est à la publication 1, ce changement part de la "
       "publication 2."},
      {"nombre en désaccord",
       R"({"publication_base":1,"publication":2,"tables":{"dossiers":{"poser":[{"id":"e"}],"nombre":5}}})",
       "Publication complète requise : la table « dossiers » aurait 4 fiches au lieu de 5."},
      {"pas un objet", "[]", "Delta JSON invalide : objet attendu"},
      {"sans numéros", R"({"tables":{}})", "Delta JSON invalide : « publication_base » et « publication »"},
      {"fiche sans id",
       R"({"publication_base":1,"publication":2,"tables":{"dossiers":{"poser":[{"nom":"x"}]}}})",
       "Delta JSON invalide : table « dossiers » : « poser » doit être un tableau de fiches portant un id"},
      {"retirer un nombre", R"({"publication_base":1,"publication":2,"tables":{"dossiers":{"retirer":[3]}}})",
       "Delta JSON invalide : table « dossiers » : « retirer » doit être un tableau d'ids"},
      {"comptes en objet", R"({"publication_base":1,"publication":2,"comptes":{}})",
       "Delta JSON invalide : « comptes » doit être un tableau"},
      {"tables en tableau", R"({"publication_base":1,"publication":2,"tables":[]})",
       "Delta JSON invalide : « tables » doit être un objet"},
  };
  // One state is shared by every case, so a refusal that leaked any change would also break every
  // later comparison with avant.
  EtatWifi etat;
  JsonO premiere = publication(magasin_initial(), 1);
  tolvex::lan::appliquer_snapshot(etat, premiere);
  const JsonO avant = servi(etat);
  const auto revision = etat.revision;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    JsonO delta = JsonO::parse(c.delta);
    const auto r = tolvex::lan::appliquer_delta(etat, delta);
    ASSERT_FALSE(r.has_value());
    EXPECT_TRUE(r.error().starts_with(c.erreur)) << r.error();
    EXPECT_EQ(servi(etat), avant);
    EXPECT_EQ(etat.revision, revision);
    EXPECT_EQ(etat.publication, 1U);
  }

  // Une publication non numérotée (ou le serveur qui vient de démarrer) refuse tout changement
  // partiel ; la publication complète suivante répare, et les changements reprennent d'elle.
  JsonO sans_numero = magasin_initial();
  // This store carries no "publication" field, so even a delta with base 0 is refused.
  tolvex::lan::appliquer_snapshot(etat, sans_numero);
  JsonO delta = {{"publication_base", 0}, {"publication", 1}, {"tables", poser_e}};
  EXPECT_FALSE(tolvex::lan::appliquer_delta(etat, delta).has_value());
  JsonO reparation = publication(magasin_initial(), 7);
  tolvex::lan::appliquer_snapshot(etat, reparation);
  delta = {{"publication_base", 7}, {"publication", 8}, {"tables", poser_e}};
  ASSERT_TRUE(tolvex::lan::appliquer_delta(etat, delta).has_value());
  // The four rows are b, d, f and the newly posted e.
  EXPECT_EQ(servi(etat)["tables"]["dossiers"].size(), 4U);
}

}  // namespace
