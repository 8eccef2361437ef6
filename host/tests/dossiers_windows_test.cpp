/*
 * Checks on Windows where the host's folder lookups point when USERPROFILE and LOCALAPPDATA hold
 * non-ASCII paths or are missing. It also checks that a local save under an accented profile lands
 * at its Unicode name and hands back a UTF-8 path.
 */
#include <gtest/gtest.h>

#include "environnement_essai.hpp"
#include "fichiers_locaux.hpp"
#include "plateforme/dossiers.hpp"

namespace fs = std::filesystem;

namespace {

// Copies the path's char8_t UTF-8 bytes unchanged into a std::string, the form the environment
// guards take.
std::string utf8(const fs::path& p) {
  const auto u8 = p.u8string();
  return {reinterpret_cast<const char*>(u8.data()), u8.size()};
}

}  // namespace

TEST(DossiersWindows, DocumentsDuProfilPuisDonneesLocalesPuisTemporaire) {
  const essai::DossierTemporaire base;
  const fs::path profil = base.chemin() / L"Pr\u00e9nom \u0141ukasz";
  const fs::path locales = base.chemin() / L"AppData \u00e9t\u00e9";
  {
    // Both variables set: documents sit in the profile's Documents, and local data is exactly
    // LOCALAPPDATA.
    const essai::Variables v({{"USERPROFILE", utf8(profil)}, {"LOCALAPPDATA", utf8(locales)}});
    EXPECT_EQ(tolvex::plateforme::dossier_documents(), profil / "Documents");
    EXPECT_EQ(tolvex::plateforme::dossier_donnees_locales(), locales);
  }
  {
    // Without USERPROFILE, documents fall back to the local data folder.
    const essai::Variables v({{"USERPROFILE", std::nullopt}, {"LOCALAPPDATA", utf8(locales)}});
    EXPECT_EQ(tolvex::plateforme::dossier_documents(), locales);
  }
  // With both removed, documents fall back to the temporary folder and no local data folder is
  // reported.
  const essai::Variables v({{"USERPROFILE", std::nullopt}, {"LOCALAPPDATA", std::nullopt}});
  EXPECT_EQ(tolvex::plateforme::dossier_documents(), fs::temp_directory_path());
  EXPECT_FALSE(tolvex::plateforme::dossier_donnees_locales().has_value());
}

// Un profil au nom non ASCII : le fichier arrive sous son vrai nom Unicode et le chemin rendu
// à la page est de l'UTF-8.
TEST(DossiersWindows, EnregistrementSousUnProfilAccentue) {
  const essai::DossierTemporaire base;
  const fs::path profil = base.chemin() / L"J\u00e9r\u00f4me \u0141ukasz \u6771";
  const essai::Variables v(essai::variables_profil(profil));
  // "QUJD" is the Base64 content; the read-back below expects "ABC".
  const auto chemin = tolvex::enregistrer_fichier_local("TOLVEX Orsenne", "a.pdf", "QUJD");
  ASSERT_TRUE(chemin.has_value()) << chemin.error();
  const fs::path attendu = profil / L"Documents" / L"TOLVEX Orsenne" / L"a.pdf";
  EXPECT_EQ(*chemin, attendu);
  EXPECT_EQ(essai::lire_fichier(attendu), "ABC");
  // The narrow form of the returned path must equal its UTF-8 bytes.
  EXPECT_EQ(chemin->string(), utf8(attendu));
  const auto reserve = essai::reserve_a_l_utilisateur(attendu);
  if (!reserve) GTEST_SKIP() << "droits des fichiers non conservés ici (Wine sans attributs étendus)";
  EXPECT_TRUE(*reserve);
}
