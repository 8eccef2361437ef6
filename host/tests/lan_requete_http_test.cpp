#include <gtest/gtest.h>

#include <algorithm>

#include "requete_http.hpp"
#include "texte_utf8.hpp"

using tolvex::lan::lire_requete;
using tolvex::lan::Requete;

namespace {

// Source qui rend les octets par morceaux de `pas` au plus, puis signale la fermeture.
std::optional<Requete> lire(std::string_view brut, std::size_t pas = 4096, std::size_t* lus = nullptr) {
  std::size_t pos = 0;
  auto r = lire_requete([&](char* tampon, std::size_t taille) -> std::ptrdiff_t {
    const auto n = std::min({taille, pas, brut.size() - pos});
    std::copy_n(brut.data() + pos, n, tampon);
    pos += n;
    return static_cast<std::ptrdiff_t>(n);
  });
  if (lus != nullptr) *lus = pos;
  return r;
}

}  // namespace

TEST(LanRequeteHttp, LigneDeRequeteEtEntetes) {
  struct Cas {
    std::string brut;
    bool lue;
    std::string methode, chemin, requete, jeton;
    std::size_t longueur;
  };
  const Cas cas[] = {
      {"GET /a/b?x=1&y=2 HTTP/1.1\r\nHost: h\r\n\r\n", true, "GET", "/a/b", "x=1&y=2", "", 0},
      {"GET /?a?b HTTP/1.1\r\n\r\n", true, "GET", "/", "a?b", "", 0},
      {"get   /x\r\n\r\n", true, "get", "/x", "", "", 0},  // méthode sensible à la casse, plus loin
      {"GET\r\n\r\n", false, "", "", "", "", 0},
      {"\r\n\r\n", false, "", "", "", "", 0},
      // Formes de jeton.
      {"GET / H\r\nAuthorization: Bearer  abc \r\n\r\n", true, "GET", "/", "", "abc", 0},
      {"GET / H\r\nauthorization: bearer xyz\r\n\r\n", true, "GET", "/", "", "xyz", 0},
      {"GET / H\r\nAUTHORIZATION:Bearer k1\r\nAuthorization: Bearer k2\r\n\r\n", true, "GET", "/", "", "k2",
       0},
      {"GET / H\r\nAuthorization: Bearer k1\r\nAuthorization: Basic zzz\r\n\r\n", true, "GET", "/", "", "k1",
       0},
      {"GET / H\r\nAuthorization: Basic abcdef\r\n\r\n", true, "GET", "/", "", "", 0},
      {"GET / H\r\nAuthorization: BEARER abc\r\n\r\n", true, "GET", "/", "", "", 0},
      {"GET / H\r\nAuthorization: Bearer\r\n\r\n", true, "GET", "/", "", "", 0},
      {"GET / H\r\nsans deux points\r\nContent-Length: 0\r\n\r\n", true, "GET", "/", "", "", 0},
  };
  for (const auto& c : cas) {
    const auto r = lire(c.brut);
    ASSERT_EQ(r.has_value(), c.lue) << c.brut;
    if (!r) continue;
    EXPECT_EQ(r->methode, c.methode) << c.brut;
    EXPECT_EQ(r->chemin, c.chemin) << c.brut;
    EXPECT_EQ(r->requete, c.requete) << c.brut;
    EXPECT_EQ(r->jeton, c.jeton) << c.brut;
  }
}

TEST(LanRequeteHttp, LongueurDeclareeEtCorps) {
  struct Cas {
    std::string valeur;
    std::size_t attendue;
  };
  for (const auto& [valeur, attendue] :
       {Cas{"5", 5}, Cas{"+5", 5}, Cas{" 12 ", 12}, Cas{"5000000", 4194304}, Cas{"4194304", 4194304},
        Cas{"abc", 0}, Cas{"+", 0}, Cas{"-", 0}, Cas{"-5", 0}, Cas{"5a", 0}, Cas{"", 0},
        Cas{"99999999999999999999999", 0}, Cas{"0x10", 0}}) {
    const auto r = lire("POST / H\r\nContent-Length: " + valeur + "\r\n\r\n");
    ASSERT_TRUE(r.has_value()) << valeur;
    EXPECT_EQ(r->longueur_declaree, attendue) << valeur;
  }

  // Corps découpé en petits morceaux, octets en trop ignorés.
  auto r = lire("POST / H\r\nContent-Length: 10\r\n\r\n0123456789XYZ", 3);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->corps, "0123456789");
  // Corps plus court que déclaré : la route travaille avec ce qui est arrivé.
  r = lire("POST / H\r\nContent-Length: 50\r\n\r\nabc");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->corps, "abc");
  // Longueur illisible : aucun corps.
  r = lire("POST / H\r\nContent-Length: dix\r\n\r\n{\"a\":1}");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->corps, "");
}

TEST(LanRequeteHttp, LimiteDEnTeteEtFinsPrematurees) {
  // 70 000 octets sans ligne vide : abandon sans lire au-delà de la limite plus un morceau.
  std::size_t lus = 0;
  const std::string enorme = "GET / HTTP/1.1\r\nX: " + std::string(70000, 'a');
  EXPECT_FALSE(lire(enorme, 4096, &lus).has_value());
  EXPECT_LE(lus, tolvex::lan::limite_entete + tolvex::lan::taille_morceau);
  // Un long en-tête complet, sous la limite, est lu.
  const std::string long_complet = "GET / HTTP/1.1\r\nX: " + std::string(60000, 'a') + "\r\n\r\n";
  EXPECT_TRUE(lire(long_complet, 4096).has_value());
  // Le pair ferme avant la ligne vide, ou n'envoie que "\n\n".
  EXPECT_FALSE(lire("GET / HTTP/1.1\r\nHost: x\r\n").has_value());
  EXPECT_FALSE(lire("GET / HTTP/1.1\n\n").has_value());
  // La ligne vide coupée entre deux morceaux est trouvée.
  EXPECT_TRUE(lire("GET / HTTP/1.1\r\nHost: x\r\n\r\n", 1).has_value());
}

TEST(LanRequeteHttp, UTF8InvalideRemplace) {
  const auto r = lire("GET /\xC3\x28\xFF\xE2\x82 H\r\n\r\n");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->chemin, "/\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD");
  // Surrogat encodé : trois octets invalides, trois remplacements (comme un navigateur).
  EXPECT_EQ(tolvex::lan::reparer_utf8("é\xED\xA0\x80z"), "é\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz");
}

TEST(LanRequeteHttp, ParametreDeRequeteDecode) {
  struct Cas {
    const char* requete;
    const char* valeur;
  };
  for (const auto& [requete, valeur] : {
           Cas{"identifiant=collab.01", "collab.01"},
           Cas{"x=1&identifiant=%20Coll%41b+01&identifiant=autre", " CollAb 01"},
           Cas{"identifiantx=1&identifiant", ""},
           Cas{"x=1", ""},
           Cas{"identifiant=%C3%A9l%ZZ%4", "él%ZZ%4"},
           Cas{"identifiant=%FF", "\xEF\xBF\xBD"},
           Cas{"identifiant=a=b", "a=b"},
       }) {
    EXPECT_EQ(tolvex::lan::parametre_requete(requete, "identifiant"), valeur) << requete;
  }
}
