/*
 * Exercises the HTTP request reader `lire_requete` by feeding it raw bytes from memory in chunks
 * of chosen size, and checks what it returns. It also covers two helpers used on what the reader
 * produces: `reparer_utf8` and `parametre_requete`. The tests cover the request line and bearer
 * token, refusals of ambiguous framing (a `refus` code with no body read), how the declared length
 * and body are handled, the header size limit, and connections that end early. Each test builds
 * its own input, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "requete_http.hpp"
#include "texte_utf8.hpp"

using tolvex::lan::lire_requete;
using tolvex::lan::Requete;

namespace {

// Source qui rend les octets par morceaux de `pas` au plus, puis signale la fermeture.
std::optional<Requete> lire(std::string_view brut, std::size_t pas = 4096, std::size_t* lus = nullptr) {
  // `pos` is how many bytes of `brut` have been handed out so far, and it is shared with the
  // callback by reference.
  std::size_t pos = 0;
  // Each call copies min(taille, pas, bytes left). For example, with a 13-byte body and `pas` 3,
  // the reader gets 3, 3, 3, 3, 1, then 0. A return of 0 is how the reader sees the peer closing.
  auto r = lire_requete([&](char* tampon, std::size_t taille) -> std::ptrdiff_t {
    const auto n = std::min({taille, pas, brut.size() - pos});
    std::copy_n(brut.data() + pos, n, tampon);
    pos += n;
    return static_cast<std::ptrdiff_t>(n);
  });
  // Shows how far the reader actually pulled, so a test can check that it stopped early instead of
  // draining the whole input.
  if (lus != nullptr) *lus = pos;
  return r;
}

}  // namespace

// Only the first '?' splits path from query. The method keeps its case, and runs of spaces are
// accepted. For the token, the last Bearer header wins, a later Basic header does not clear it,
// and surrounding spaces are trimmed. "bearer" in lower case is accepted, but "BEARER" and a
// scheme with no value give no token.
TEST(LanRequeteHttp, LigneDeRequeteEtEntetes) {
  struct Cas {
    std::string brut;
    bool lue;
    std::string methode, chemin, requete, jeton;
  };
  const Cas cas[] = {
      {"GET /a/b?x=1&y=2 HTTP/1.1\r\nHost: h\r\n\r\n", true, "GET", "/a/b", "x=1&y=2", ""},
      {"GET /?a?b HTTP/1.0\r\n\r\n", true, "GET", "/", "a?b", ""},
      {"get   /x HTTP/1.0\r\n\r\n", true, "get", "/x", "", ""},  // méthode sensible à la casse, plus loin
      {"GET\r\n\r\n", false, "", "", "", ""},
      {"\r\n\r\n", false, "", "", "", ""},
      // Formes de jeton.
      {"GET / HTTP/1.0\r\nAuthorization: Bearer  abc \r\n\r\n", true, "GET", "/", "", "abc"},
      {"GET / HTTP/1.0\r\nauthorization: bearer xyz\r\n\r\n", true, "GET", "/", "", "xyz"},
      {"GET / HTTP/1.0\r\nAUTHORIZATION:Bearer k1\r\nAuthorization: Bearer k2\r\n\r\n", true, "GET", "/", "",
       "k2"},
      {"GET / HTTP/1.0\r\nAuthorization: Bearer k1\r\nAuthorization: Basic zzz\r\n\r\n", true, "GET", "/", "",
       "k1"},
      {"GET / HTTP/1.0\r\nAuthorization: Basic abcdef\r\n\r\n", true, "GET", "/", "", ""},
      {"GET / HTTP/1.0\r\nAuthorization: BEARER abc\r\n\r\n", true, "GET", "/", "", ""},
      {"GET / HTTP/1.0\r\nAuthorization: Bearer\r\n\r\n", true, "GET", "/", "", ""},
  };
  for (const auto& c : cas) {
    const auto r = lire(c.brut);
    // A request line with no target, or an empty line, yields no Requete at all rather than a
    // refusal code.
    ASSERT_EQ(r.has_value(), c.lue) << c.brut;
    if (!r) continue;
    // Every request that was read here is well framed, so `refus` must stay 0.
    EXPECT_EQ(r->refus, 0) << c.brut;
    EXPECT_EQ(r->methode, c.methode) << c.brut;
    EXPECT_EQ(r->chemin, c.chemin) << c.brut;
    EXPECT_EQ(r->requete, c.requete) << c.brut;
    EXPECT_EQ(r->jeton, c.jeton) << c.brut;
  }
}

// Un cadrage que deux lecteurs comprendraient autrement est refusé, jamais deviné : 400, ou 501
// pour un codage de transfert ; aucun corps n'est alors lu.
TEST(LanRequeteHttp, CadrageAmbiguRefuse) {
  struct Cas {
    std::string nom;
    std::string entete;
    int refus;
  };
  // HTTP/1.1 start line with Host present, so each case varies a single header line.
  const std::string debut = "POST /api/wifi/login HTTP/1.1\r\nHost: collab.lan\r\n";
  const Cas cas[] = {
      {"ordinaire", debut + "Content-Length: 2\r\n", 0},
      {"deux longueurs égales", debut + "Content-Length: 2\r\nContent-Length: 2\r\n", 0},
      {"deux longueurs différentes", debut + "Content-Length: 2\r\nContent-Length: 5\r\n", 400},
      {"longueur négative", debut + "Content-Length: -1\r\n", 400},
      {"longueur hexadécimale", debut + "Content-Length: 0x10\r\n", 400},
      {"longueur en lettres", debut + "Content-Length: dix\r\n", 400},
      {"longueur vide", debut + "Content-Length:\r\n", 400},
      {"dépassement", debut + "Content-Length: 99999999999999999999999\r\n", 400},
      {"morceaux", debut + "Transfer-Encoding: chunked\r\n", 501},
      {"morceaux et longueur", debut + "Transfer-Encoding: chunked\r\nContent-Length: 2\r\n", 501},
      {"HTTP/1.1 sans Host", "GET / HTTP/1.1\r\n", 400},
      {"deux Host", debut + "Host: autre.lan\r\n", 400},
      {"HTTP/1.0 sans Host", "GET / HTTP/1.0\r\n", 0},
      {"version inconnue", "GET / HTTP/2.0\r\nHost: h\r\n", 400},
      {"version absente", "GET /\r\nHost: h\r\n", 400},
      {"mot de trop", "GET / HTTP/1.1 x\r\nHost: h\r\n", 400},
      {"ligne repliée", debut + "X-A: 1\r\n  suite\r\n", 400},
      {"espace avant les deux-points", debut + "Content-Length : 2\r\n", 400},
      {"ligne sans deux-points", debut + "sans deux points\r\n", 400},
      {"cible absolue", "GET http://collab.lan/ HTTP/1.1\r\nHost: collab.lan\r\n", 400},
      {"cible astérisque", "OPTIONS * HTTP/1.1\r\nHost: collab.lan\r\n", 400},
  };
  // The same two-byte body follows every header, so only the framing decides whether it is read.
  for (const auto& c : cas) {
    const auto r = lire(c.entete + "\r\n{}");
    // Even refused framing produces a Requete, so the caller can still send its 400 or 501.
    ASSERT_TRUE(r.has_value()) << c.nom;
    EXPECT_EQ(r->refus, c.refus) << c.nom;
    // "{}" is expected only when the request is accepted and declares a Content-Length. Accepted
    // requests without a length, such as the HTTP/1.0 one, and every refused request get an empty
    // body.
    EXPECT_EQ(r->corps, c.refus == 0 && c.entete.find("Length") != std::string::npos ? "{}" : "") << c.nom;
  }
}

TEST(LanRequeteHttp, LongueurDeclareeEtCorps) {
  struct Cas {
    std::string valeur;
    std::size_t attendue;
  };
  // A leading '+' and surrounding spaces are accepted. A larger value is clamped, so 5000000
  // becomes 4194304, which is also the largest value kept as it is.
  for (const auto& [valeur, attendue] :
       {Cas{"5", 5}, Cas{"+5", 5}, Cas{" 12 ", 12}, Cas{"5000000", 4194304}, Cas{"4194304", 4194304}}) {
    // Without a body the reader still returns the value it parsed from the header.
    const auto r = lire("POST / HTTP/1.0\r\nContent-Length: " + valeur + "\r\n\r\n");
    ASSERT_TRUE(r.has_value()) << valeur;
    EXPECT_EQ(r->longueur_declaree, attendue) << valeur;
  }

  // Corps découpé en petits morceaux, octets en trop ignorés.
  auto r = lire("POST / HTTP/1.0\r\nContent-Length: 10\r\n\r\n0123456789XYZ", 3);
  // With `pas` 3 the body arrives over several calls, and reading stops at the 10 declared bytes,
  // so "XYZ" is never taken.
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->corps, "0123456789");
  // Corps plus court que déclaré : la route travaille avec ce qui est arrivé.
  r = lire("POST / HTTP/1.0\r\nContent-Length: 50\r\n\r\nabc");
  // The source returns 0 after "abc", and the reader hands back the short body without failing.
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->corps, "abc");
}

TEST(LanRequeteHttp, LimiteDEnTeteEtFinsPrematurees) {
  // 70 000 octets sans ligne vide : abandon sans lire au-delà de la limite plus un morceau.
  std::size_t lus = 0;
  const std::string enorme = "GET / HTTP/1.1\r\nX: " + std::string(70000, 'a');
  // The header never ends, so the reader gives up instead of growing its buffer without bound.
  EXPECT_FALSE(lire(enorme, 4096, &lus).has_value());
  // `lus` proves the reader stopped within one chunk past the header limit.
  EXPECT_LE(lus, tolvex::lan::limite_entete + tolvex::lan::taille_morceau);
  // Un long en-tête complet, sous la limite, est lu.
  const std::string long_complet = "GET / HTTP/1.1\r\nX: " + std::string(60000, 'a') + "\r\n\r\n";
  // 60000 bytes is under the limit, so size alone does not cause a refusal.
  EXPECT_TRUE(lire(long_complet, 4096).has_value());
  // Le pair ferme avant la ligne vide, ou n'envoie que "\n\n".
  EXPECT_FALSE(lire("GET / HTTP/1.1\r\nHost: x\r\n").has_value());
  // A bare "\n\n" does not end the header; only CRLF CRLF does.
  EXPECT_FALSE(lire("GET / HTTP/1.1\n\n").has_value());
  // La ligne vide coupée entre deux morceaux est trouvée.
  EXPECT_TRUE(lire("GET / HTTP/1.1\r\nHost: x\r\n\r\n", 1).has_value());
}

TEST(LanRequeteHttp, UTF8InvalideRemplace) {
  // Malformed bytes in the path do not reject the request: the request is read and the path is
  // repaired.
  const auto r = lire("GET /\xC3\x28\xFF\xE2\x82 HTTP/1.0\r\n\r\n");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->chemin, "/\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD");
  // Surrogat encodé : trois octets invalides, trois remplacements (comme un navigateur).
  EXPECT_EQ(tolvex::lan::reparer_utf8("é\xED\xA0\x80z"), "é\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz");
}

// Only the exact name matches, so "identifiantx" and a bare "identifiant" with no '=' count as
// absent or empty. The first occurrence wins, and the value runs past any later '='. '+' becomes a
// space and valid %XX escapes are decoded, while malformed escapes stay literal. Invalid bytes
// produced by decoding are replaced.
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
