// Table des cas du contrat d'écriture d'équipe, partagée avec les essais de l'interface
// (ui/store/ecriture-equipe.test.ts) : ici contre la route /api/wifi/mutate, sur prise réelle.
#include <string>

#include "lan_essai.hpp"
#include "regles_ecriture.hpp"

namespace {

using essai::JsonO;

// Un compte par rôle du contrat, même convention que côté interface.
std::string identifiant_du_role(const JsonO& role) {
  return "compte-" + (role.is_string() ? role.get<std::string>() : std::string("sans-role"));
}

class LanReglesEcriture : public essai::ServeurEssai {
 protected:
  JsonO contrat = JsonO::parse(essai::lire_fichier(TOLVEX_CAS_CONTRAT));

  // Avant chaque cas : file vide, fiches stockées du contrat, un compte par rôle.
  void publier() {
    tirer();
    auto snapshot = essai::snapshot_essai();
    for (const auto& c : contrat["cas"]) {
      const auto identifiant = identifiant_du_role(c["role"]);
      JsonO compte = {{"id", "c-" + identifiant},
                      {"identifiant", identifiant},
                      {"actif", true},
                      {"sel_hex", "00"},
                      {"pin_hash_hex", essai::pin_hash},
                      {"mot_de_passe_hash_hex", essai::mdp_hash},
                      {"premier_acces", false}};
      if (!c["role"].is_null()) compte["role"] = c["role"];
      snapshot["comptes"].push_back(std::move(compte));
    }
    snapshot["tables"] = contrat["stockees"];
    snapshot["tombstones"] = JsonO::array();
    ASSERT_TRUE(runtime->maj_snapshot(tolvex::lan::serialiser(snapshot)));
  }
};

TEST_F(LanReglesEcriture, ContratDesEcrituresDEquipe) {
  int n = 0;
  for (const auto& c : contrat["cas"]) {
    const std::string nom = c["nom"];
    publier();
    const auto jeton = connecter(identifiant_du_role(c["role"]), true);
    JsonO corps = c["ecriture"];
    corps["op_uuid"] = "contrat-" + std::to_string(n++);
    const auto r = envoyer("POST", "/api/wifi/mutate", corps, jeton);
    ASSERT_TRUE(r) << nom;
    ASSERT_EQ(r->statut, c["statut"].get<int>()) << nom << " " << r->corps;
    const auto reponse = r->json();
    if (c.contains("erreur")) {
      EXPECT_EQ(reponse["erreur"], c["erreur"]) << nom;
    }
    if (c.contains("champ")) {
      EXPECT_EQ(reponse["champ"], c["champ"]) << nom;
    }
    if (c.contains("est_exemple")) {
      EXPECT_EQ(reponse["record"]["est_exemple"], c["est_exemple"]) << nom;
    }
    // Seule une écriture acceptée atteint la file du Propriétaire.
    EXPECT_EQ(tirer()["mutations"].size(), c["statut"] == 200 ? 1U : 0U) << nom;
  }
}

// Une fiche de 5 Mo dépasse la limite d'un corps : la réponse dit la taille, pas un paramètre
// manquant.
TEST_F(LanReglesEcriture, FicheTropVolumineuse) {
  const auto jeton = connecter("gest", true);
  const std::string corps = R"({"type":"upsert","table":"demandes_visa","op_uuid":"gros","record":{"id":"g",)"
                            R"("observations":")" +
                            std::string(5'000'000, 'x') + "\"}}";
  const auto r = essai::echanger(port, essai::requete("POST", "/api/wifi/mutate", corps, jeton));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->statut, 413);
  EXPECT_EQ(r->json()["erreur"], "Fiche trop volumineuse : une écriture ne peut pas dépasser 4 Mo.");
  EXPECT_TRUE(tirer()["mutations"].empty());
}

// Une fiche illisible par l'interface ne passe pas, quel que soit l'identifiant.
TEST(ReglesEcriture, IdentifiantsSurs) {
  for (const char* id : {"r1", "ex-module1-3", "0b6a5c1e-2f3d-4b7a-9c8e-1d2f3a4b5c6d", "a.b:c_d"}) {
    EXPECT_TRUE(tolvex::lan::id_sur(id)) << id;
  }
  for (const char* id : {"", "__proto__", "constructor", "prototype", "-x", "a b", "a/b", "é"}) {
    EXPECT_FALSE(tolvex::lan::id_sur(id)) << id;
  }
  EXPECT_FALSE(tolvex::lan::id_sur(std::string(129, 'a')));
  EXPECT_TRUE(tolvex::lan::id_sur(std::string(128, 'a')));
}

}  // namespace
