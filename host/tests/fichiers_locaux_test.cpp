#include "fichiers_locaux.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "environnement_essai.hpp"

namespace fs = std::filesystem;

namespace {

// Profil temporaire : les fichiers vont dans <profil>/Documents.
class FichiersLocaux : public ::testing::Test {
 protected:
  essai::DossierTemporaire maison;
  essai::Variables profil{essai::variables_profil(maison.chemin())};
  fs::path docs() const { return maison.chemin() / "Documents"; }
};

}  // namespace

TEST_F(FichiersLocaux, NomsNettoyesRestentDansLeDossierCible) {
  struct Cas {
    const char* dossier;
    const char* nom;
    fs::path attendu;  // relatif à Documents
  };
  for (const auto& [dossier, nom, attendu] : {
           Cas{"TOLVEX Orsenne", "../../evil.exe", "TOLVEX Orsenne/_.._evil.exe"},
           Cas{"TOLVEX Orsenne", "Devis été 2024.pdf", "TOLVEX Orsenne/Devis _t_ 2024.pdf"},
           Cas{"TOLVEX Orsenne", "...", "TOLVEX Orsenne/document-tolvex.pdf"},
           Cas{"", "a.csv", "TOLVEX/a.csv"},
           Cas{"..", "/etc/passwd", "TOLVEX/_etc_passwd"},
       }) {
    const auto chemin = tolvex::enregistrer_fichier_local(dossier, nom, "QUJD");
    ASSERT_TRUE(chemin.has_value()) << nom << " : " << chemin.error();
    EXPECT_EQ(*chemin, docs() / attendu);
    EXPECT_EQ(essai::lire_fichier(docs() / attendu), "ABC");
  }
  // Rien n'a été écrit hors de Documents, ni de fichier temporaire laissé derrière.
  std::size_t fichiers = 0;
  for (const auto& e : fs::recursive_directory_iterator(maison.chemin())) {
    if (e.is_regular_file()) {
      ++fichiers;
      EXPECT_TRUE(e.path().string().starts_with(docs().string())) << e.path();
    }
  }
  EXPECT_EQ(fichiers, 5u);
}

TEST_F(FichiersLocaux, UnSecondEnregistrementRemplaceLePremierEnEntier) {
  ASSERT_TRUE(tolvex::enregistrer_fichier_local("D", "f.txt", "QUJDREVGR0g=").has_value());
  const auto chemin = tolvex::enregistrer_fichier_local("D", "f.txt", "eHk=");
  ASSERT_TRUE(chemin.has_value());
  EXPECT_EQ(essai::lire_fichier(*chemin), "xy");
  EXPECT_EQ(std::distance(fs::directory_iterator(docs() / "D"), fs::directory_iterator()), 1);
}

TEST_F(FichiersLocaux, Erreurs) {
  // Base64 invalide : rien n'est créé, pas même le dossier.
  auto r = tolvex::enregistrer_fichier_local("D", "f.pdf", "QUJD*");
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), "Caractère base64 invalide");
  EXPECT_FALSE(fs::exists(docs()));

  // Le dossier cible ne peut pas être créé : un fichier porte déjà le nom de Documents.
  std::ofstream(docs()) << "pas un dossier";
  r = tolvex::enregistrer_fichier_local("D", "f.pdf", "QUJD");
  ASSERT_FALSE(r.has_value());
  EXPECT_TRUE(r.error().starts_with("Création dossier impossible : ")) << r.error();
  EXPECT_GT(r.error().size(), std::string("Création dossier impossible : ").size());
  fs::remove(docs());

  // Le fichier ne peut pas être écrit : un dossier porte déjà son nom, et il reste intact.
  fs::create_directories(docs() / "D" / "f.pdf" / "contenu");
  r = tolvex::enregistrer_fichier_local("D", "f.pdf", "QUJD");
  ASSERT_FALSE(r.has_value());
  EXPECT_TRUE(r.error().starts_with("Écriture fichier impossible : ")) << r.error();
  EXPECT_TRUE(fs::is_directory(docs() / "D" / "f.pdf" / "contenu"));
  EXPECT_EQ(std::distance(fs::directory_iterator(docs() / "D"), fs::directory_iterator()), 1);
}

TEST_F(FichiersLocaux, UnFichierEnPlusieursEnvoisNApparaitQuAuDernier) {
  ASSERT_TRUE(tolvex::enregistrer_fichier_local("D", "s.json", "QU5DSUVO").has_value());
  // « ABC », « DE », « F » : l'ancien fichier reste intact jusqu'au dernier envoi.
  ASSERT_TRUE(tolvex::ajouter_fichier_local_partiel("D", "s.json", "QUJD", true, false).has_value());
  ASSERT_TRUE(tolvex::ajouter_fichier_local_partiel("D", "s.json", "REU=", false, false).has_value());
  EXPECT_EQ(essai::lire_fichier(docs() / "D" / "s.json"), "ANCIEN");
  const auto chemin = tolvex::ajouter_fichier_local_partiel("D", "s.json", "Rg==", false, true);
  ASSERT_TRUE(chemin.has_value()) << chemin.error();
  EXPECT_EQ(*chemin, docs() / "D" / "s.json");
  EXPECT_EQ(essai::lire_fichier(*chemin), "ABCDEF");
  EXPECT_EQ(std::distance(fs::directory_iterator(docs() / "D"), fs::directory_iterator()), 1);

  // Un envoi de suite sans début, ou un Base64 invalide, n'écrit rien.
  EXPECT_FALSE(tolvex::ajouter_fichier_local_partiel("D", "t.json", "QUJD", false, true).has_value());
  EXPECT_FALSE(tolvex::ajouter_fichier_local_partiel("D", "t.json", "@@", true, true).has_value());
  EXPECT_FALSE(fs::exists(docs() / "D" / "t.json"));
}

// Noms réservés de Windows et noms finissant par un point ou une espace : refusés sur tous les
// systèmes, rien n'est écrit ; les noms qui leur ressemblent seulement passent.
TEST_F(FichiersLocaux, NomsReservesRefuses) {
  struct Cas {
    const char* dossier;
    const char* nom;
    bool refuse;
  };
  for (const auto& [dossier, nom, refuse] : {
           Cas{"D", "CON", true},
           Cas{"D", "NUL.txt", true},
           Cas{"D", "aux.pdf", true},
           Cas{"D", "COM1.pdf", true},
           Cas{"D", "lpt9.tar.gz", true},
           Cas{"D", "prn .csv", true},
           Cas{"D", "rapport. .", true},
           Cas{"Con", "a.pdf", true},
           Cas{"D", "CONTRAT.pdf", false},
           Cas{"D", "com10.pdf", false},
           Cas{"D", "console.pdf", false},
       }) {
    const auto r = tolvex::enregistrer_fichier_local(dossier, nom, "QUJD");
    EXPECT_EQ(!r.has_value(), refuse) << dossier << "/" << nom;
    if (refuse && !r) {
      EXPECT_TRUE(r.error().starts_with("Nom de fichier réservé par le système : ")) << r.error();
    }
  }
  std::size_t fichiers = 0;
  for (const auto& e : fs::recursive_directory_iterator(maison.chemin()))
    fichiers += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(fichiers, 3U);
}
