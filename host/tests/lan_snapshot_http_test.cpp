// Snapshot négocié : gzip assemblé de segments compressés une fois, étiquette et 304, et la
// réponse d'avant, exacte, pour une requête sans ces en-têtes.
#include "gzip_http.hpp"
#include "lan_essai.hpp"

namespace {

using essai::JsonO;

// Texte varié, peu compressible par morceaux : des blocs de plusieurs tailles en sortie.
std::string texte_essai(std::size_t taille) {
  // Linear congruential generator with a fixed seed. Bits 16 and up of each state pick a letter,
  // and when the state is a multiple of 7 a JSON-like fragment is appended. The same size
  // therefore always gives the same text, and a shorter call returns a prefix of a longer one.
  std::string t;
  t.reserve(taille);
  std::uint32_t x = 12345;
  while (t.size() < taille) {
    x = x * 1103515245U + 12345U;
    t += static_cast<char>('a' + (x >> 16U) % 26);
    if (x % 7 == 0) t += R"({"id":"r-)" + std::to_string(x % 1000) + R"("},)";
  }
  // A fragment can push the text past taille, so it is cut back to the exact size requested.
  t.resize(taille);
  return t;
}

}  // namespace

TEST(GzipHttp, TextesStockesEtSegmentsCompressesSeDecodentEnUnSeulTexte) {
  // Tailles des parties, en alternance texte stocké / segment compressé. 65535 et 65536 : un
  // bloc stocké plein, puis un second d'un octet ; 0 : partie vide.
  const std::vector<std::vector<std::size_t>> cas = {
      {0, 0},
      {1, 0},
      {0, 3},
      {65535, 10},
      {65536, 10},
      {200'000, 1'500'000},
      {5, 300, 0, 0, 7, 80'000, 1},
      {0, 1'000, 0, 2'000, 0},
  };
  for (const auto& tailles : cas) {
    std::vector<std::string> textes;
    std::vector<tolvex::lan::SegmentDeflate> segments;
    segments.reserve(tailles.size());
    std::string attendu;
    for (std::size_t i = 0; i < tailles.size(); ++i) {
      // Each part is generated 17*i characters too long and its first 17*i characters are dropped.
      // This keeps its length at tailles[i] while starting at a different point of the sequence.
      // Example: i=1 with size 3 takes texte_essai(20).substr(17), three characters.
      textes.push_back(texte_essai(tailles[i] + 17 * i).substr(17 * i));
      attendu += textes.back();
      // Only odd-index parts are compressed ahead of time. Even-index parts stay as stored text,
      // which gives the stored/compressed alternation.
      if (i % 2 == 1) segments.push_back(tolvex::lan::deflate_segment(textes.back()));
    }
    std::vector<tolvex::lan::PartieGzip> parties;
    for (std::size_t i = 0; i < tailles.size(); ++i) {
      if (i % 2 == 0) {
        parties.emplace_back(std::string_view(textes[i]));
      } else {
        // Odd part i uses segment i/2, so i=1 maps to segment 0 and i=3 to segment 1.
        parties.emplace_back(&segments[i / 2]);
      }
    }
    // Whatever the mix of empty, stored and compressed parts, the assembled stream must decode to
    // the plain concatenation of all texts.
    const auto clair = essai::decompresser_gzip(tolvex::lan::assembler_gzip(parties));
    ASSERT_TRUE(clair.has_value()) << tailles.size() << " parties, " << tailles[0];
    EXPECT_EQ(*clair, attendu) << tailles.size() << " parties, " << tailles[0];
  }
}

TEST(GzipHttp, NegociationEtEtiquettes) {
  struct Cas {
    std::string_view accept;
    bool gzip;
  };
  const Cas accept[] = {
      {"gzip, deflate", true},   {"deflate, br", false},     {"gzip;q=0", false},
      {"GZIP ; Q=0.000", false}, {"gzip;q=0.5", true},       {"*", true},
      {"*;q=0", false},          {"*, gzip;q=0", false},     {"identity", false},
      {"x-gzip", true},          {"br, gzip;q=0.001", true}, {"", false},
  };
  // The cases check that q=0 refuses, that names and parameters are matched case-insensitively,
  // and that "*" counts as gzip unless it is zeroed or gzip is zeroed explicitly. They also check
  // that x-gzip is accepted and that an empty header is refused.
  for (const auto& c : accept) EXPECT_EQ(tolvex::lan::accepte_gzip(c.accept), c.gzip) << c.accept;

  struct CasEtiquette {
    std::string_view if_none_match;
    bool correspond;
  };
  const CasEtiquette etiquettes[] = {
      {R"(W/"7-a.1-00ff")", true},          {R"("7-a.1-00ff")", true},    {" * ", true},
      {R"("autre", W/"7-a.1-00ff")", true}, {R"(W/"7-a.1-00fe")", false}, {"", false},
  };
  for (const auto& c : etiquettes) {
    // The comparison is weak: W/ on either side is ignored, a list matches if any entry matches,
    // and "*" matches even with surrounding spaces. An empty header never matches.
    EXPECT_EQ(tolvex::lan::etiquette_correspond(c.if_none_match, R"(W/"7-a.1-00ff")"), c.correspond)
        << c.if_none_match;
  }
}

class LanSnapshotNegocie : public essai::ServeurEssai {
 protected:
  std::optional<essai::ReponseRecue> lire(std::string_view jeton, std::string_view entetes) {
    std::string brut = essai::requete("GET", "/api/wifi/snapshot", {}, jeton);
    // Each header passed in must carry its own trailing \r\n so that the request still ends with a
    // blank line.
    brut.insert(brut.size() - 2, entetes);  // avant la ligne vide finale
    return essai::echanger(port, brut);
  }
};

TEST_F(LanSnapshotNegocie, GzipEtiquette304EtReponseInchangeeSansEnTetes) {
  const std::string jeton = connecter("gest", true);
  const auto nu = lire(jeton, "");
  ASSERT_TRUE(nu.has_value());
  ASSERT_EQ(nu->statut, 200);
  // Type, longueur, cache, connexion et les quatre de protection : rien de plus.
  EXPECT_EQ(nu->entetes.size(), 8U);
  // Without Accept-Encoding or If-None-Match the response carries no ETag at all.
  EXPECT_EQ(nu->entete("ETag"), "");
  EXPECT_EQ(nu->json()["compte"]["identifiant"], "gest");

  const auto gz = lire(jeton, "Accept-Encoding: gzip, deflate\r\n");
  ASSERT_TRUE(gz.has_value());
  ASSERT_EQ(gz->statut, 200);
  EXPECT_EQ(gz->entete("Content-Encoding"), "gzip");
  EXPECT_EQ(gz->entete("Vary"), "Accept-Encoding");
  // Content-Length must count the compressed bytes actually sent, not the size of the decoded
  // JSON.
  EXPECT_EQ(gz->entete("Content-Length"), std::to_string(gz->corps.size()));
  const std::string etiquette = gz->entete("ETag");
  ASSERT_TRUE(etiquette.starts_with("W/\"")) << etiquette;
  EXPECT_EQ(essai::decompresser_gzip(gz->corps), nu->corps);  // octet pour octet

  struct Cas {
    std::string nom;
    std::string entetes;
    int statut;
    std::string encodage;
  };
  // The ETag is expected on 304 and 200 alike. The third case refuses gzip, so it must get the
  // identity body, identical to the plain request.
  const Cas cas[] = {
      {"même étiquette", "If-None-Match: " + etiquette + "\r\n", 304, ""},
      {"liste et gzip", "Accept-Encoding: gzip\r\nIf-None-Match: \"x\", " + etiquette + "\r\n", 304, ""},
      {"étiquette inconnue, gzip refusé", "Accept-Encoding: gzip;q=0\r\nIf-None-Match: W/\"x\"\r\n", 200, ""},
  };
  for (const auto& c : cas) {
    const auto r = lire(jeton, c.entetes);
    ASSERT_TRUE(r.has_value()) << c.nom;
    EXPECT_EQ(r->statut, c.statut) << c.nom;
    EXPECT_EQ(r->entete("ETag"), etiquette) << c.nom;
    EXPECT_EQ(r->entete("Content-Encoding"), c.encodage) << c.nom;
    // A 304 carries neither a body nor a Content-Length header.
    if (c.statut == 304) {
      EXPECT_TRUE(r->corps.empty()) << c.nom;
      EXPECT_EQ(r->entete("Content-Length"), "") << c.nom;
    } else {
      EXPECT_EQ(r->corps, nu->corps) << c.nom;
    }
  }

  // Un autre compte, même révision : son étiquette diffère, celle de « gest » ne lui vaut rien.
  const std::string jeton_oper = connecter("oper");
  const auto oper = lire(jeton_oper, "Accept-Encoding: gzip\r\nIf-None-Match: " + etiquette + "\r\n");
  ASSERT_TRUE(oper.has_value());
  EXPECT_EQ(oper->statut, 200);
  // The tag depends on the account, so the other account's tag cannot produce a 304 here.
  EXPECT_NE(oper->entete("ETag"), etiquette);
  EXPECT_EQ(JsonO::parse(essai::decompresser_gzip(oper->corps).value_or("null"))["compte"]["identifiant"],
            "oper");

  // Une écriture acceptée change la révision : l'ancienne étiquette ne vaut plus.
  const JsonO ecriture = {{"type", "upsert"},
                          {"table", "demandes_visa"},
                          {"op_uuid", "op-snap"},
                          {"record", {{"id", "nouveau"}, {"observations", "Neuf"}}}};
  // A write accepted by /api/wifi/mutate changes what the snapshot holds.
  ASSERT_EQ(envoyer("POST", "/api/wifi/mutate", ecriture, jeton)->statut, 200);
  const auto apres = lire(jeton, "Accept-Encoding: gzip\r\nIf-None-Match: " + etiquette + "\r\n");
  ASSERT_TRUE(apres.has_value());
  ASSERT_EQ(apres->statut, 200);
  EXPECT_NE(apres->entete("ETag"), etiquette);
  const auto tables = JsonO::parse(essai::decompresser_gzip(apres->corps).value_or("null"))["tables"];
  // The snapshot must now have exactly one more demandes_visa row than the first plain read.
  EXPECT_EQ(tables["demandes_visa"].size(), nu->json()["tables"]["demandes_visa"].size() + 1);

  // Session refusée : ni étiquette ni 304, même avec une étiquette valide.
  const auto refusee = lire("inconnu", "If-None-Match: *\r\n");
  ASSERT_TRUE(refusee.has_value());
  // An unknown token gives 401 even with If-None-Match: *, which would otherwise match any tag.
  EXPECT_EQ(refusee->statut, 401);
}
