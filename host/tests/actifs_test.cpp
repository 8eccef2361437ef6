/*
 * Checks the embedded asset table against the dist folder on disk. Every file must have an entry
 * that decompresses to the same bytes, and the entry count must equal the file count. Lookup must
 * accept a key with or without a single leading slash, and content types must follow the
 * extensions.
 */
#include "actifs.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode so the bytes compare exactly.
std::string lire(const fs::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(Actifs, ChaqueFichierDeDistEstPresentEtSeDecompresseALIdentique) {
  const fs::path dist = TOLVEX_DIST_DIR;
  std::size_t fichiers = 0;
  for (const auto& e : fs::recursive_directory_iterator(dist)) {
    if (!e.is_regular_file()) continue;
    ++fichiers;
    // Keys are the path relative to dist, with forward slashes and a leading slash:
    // dist/assets/x.js gives "/assets/x.js".
    const auto cle = "/" + fs::relative(e.path(), dist).generic_string();
    const auto* actif = tolvex::trouver_actif(cle);
    ASSERT_NE(actif, nullptr) << cle;
    // Stored data may exceed the original by at most 15 bytes, which still allows for files that
    // don't compress.
    EXPECT_LT(actif->compresse.size(), actif->taille_originale + 16) << cle;
    const auto octets = tolvex::decompresser(*actif);
    ASSERT_TRUE(octets.has_value()) << cle;
    EXPECT_EQ(*octets, lire(e.path())) << cle;
  }
  // Since every disk file was found, equal counts mean the table has no entry without a file.
  EXPECT_EQ(fichiers, tolvex::table_actifs().size());
}

TEST(Actifs, RechercheAvecOuSansBarreInitiale) {
  struct Cas {
    const char* chemin;
    bool trouve;
  };
  // A double slash, an empty key or a bare slash must resolve to nothing.
  for (const auto& [chemin, trouve] :
       {Cas{"/index.html", true}, Cas{"index.html", true}, Cas{"/favicon.svg", true},
        Cas{"favicon.svg", true}, Cas{"//index.html", false}, Cas{"/absent.html", false}, Cas{"", false},
        Cas{"/", false}}) {
    EXPECT_EQ(tolvex::trouver_actif(chemin) != nullptr, trouve) << chemin;
  }
}

TEST(Actifs, TypeDeContenuSelonLExtension) {
  struct Cas {
    const char* cle;
    const char* type;
  };
  for (const auto& [cle, type] :
       {Cas{"/index.html", "text/html; charset=utf-8"}, Cas{"/favicon.svg", "image/svg+xml"}}) {
    const auto* actif = tolvex::trouver_actif(cle);
    ASSERT_NE(actif, nullptr) << cle;
    EXPECT_EQ(actif->type_contenu, type) << cle;
  }
  for (const auto& actif : tolvex::table_actifs()) {
    if (actif.cle.starts_with("/assets/") && actif.cle.ends_with(".js")) {
      EXPECT_EQ(actif.type_contenu, "text/javascript; charset=utf-8");
    }
  }
}
