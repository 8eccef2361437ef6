/*
 * Checks how backups are written to a folder and rotated there. Writing goes chunk by chunk into a
 * ".partiel" file, which is renamed to its final name only on the last chunk. Names and folders
 * that do not fit the backup pattern are refused before anything is created. Rotation keeps only
 * the most recent backups, ordered by the numeric instant in their name.
 */
#include "sauvegardes_dossier.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "environnement_essai.hpp"

namespace fs = std::filesystem;

namespace {

void poser(const fs::path& chemin, const std::string& contenu = "x") {
  std::ofstream(chemin, std::ios::binary) << contenu;
}

// Lists every entry, directories included, so a directory that is left alone still shows up in the
// comparison.
std::set<std::string> noms(const fs::path& dossier) {
  std::set<std::string> r;
  for (const auto& e : fs::directory_iterator(dossier)) r.insert(e.path().filename().string());
  return r;
}

}  // namespace

TEST(SauvegardesDossier, EcritEnPlusieursEnvoisPuisRenommeAuDernier) {
  essai::DossierTemporaire dossier;
  const std::string d = dossier.chemin().string();
  const std::string nom = "krn-sauvegarde-1700000000000.tolvex.json";
  // Going by these two calls, the flag pair (true, false) opens the partial file and (false, true)
  // completes it and renames it.
  ASSERT_TRUE(tolvex::ecrire_sauvegarde_dossier(d, nom, "QUJD", true, false).has_value());
  // Tant que le dernier envoi manque, seul le fichier partiel existe.
  EXPECT_EQ(noms(dossier.chemin()), std::set<std::string>{nom + ".partiel"});
  const auto chemin = tolvex::ecrire_sauvegarde_dossier(d, nom, "REVG", false, true);
  ASSERT_TRUE(chemin.has_value()) << chemin.error();
  // On success the result is the final path, not the path of the ".partiel" file.
  EXPECT_EQ(*chemin, dossier.chemin() / nom);
  EXPECT_EQ(essai::lire_fichier(*chemin), "ABCDEF");
  EXPECT_EQ(noms(dossier.chemin()), std::set<std::string>{nom});
}

TEST(SauvegardesDossier, RefuseLesNomsEtDossiersQuiNeSontPasLesNotres) {
  essai::DossierTemporaire dossier;
  const std::string d = dossier.chemin().string();
  struct Cas {
    std::string dossier;
    std::string nom;
    const char* debut_erreur;
  };
  // Refused names include ones that escape the folder, an instant that is empty or not all digits,
  // and any foreign name. A relative folder is refused just like a missing one.
  for (const auto& [dos, nom, debut] : {
           Cas{d, "../krn-sauvegarde-1.tolvex.json", "Nom de sauvegarde refusé"},
           Cas{d, "krn-sauvegarde-1.tolvex.json/../../x", "Nom de sauvegarde refusé"},
           Cas{d, "krn-sauvegarde-.tolvex.json", "Nom de sauvegarde refusé"},
           Cas{d, "krn-sauvegarde-12a.tolvex.json", "Nom de sauvegarde refusé"},
           Cas{d, "notes.txt", "Nom de sauvegarde refusé"},
           Cas{"relatif/dossier", "krn-sauvegarde-1.tolvex.json", "Dossier de sauvegarde introuvable"},
           Cas{(dossier.chemin() / "cle-debranchee").string(), "krn-sauvegarde-1.tolvex.json",
               "Dossier de sauvegarde introuvable"},
       }) {
    // Both flags set means a single chunk that would be written and renamed straight away, yet the
    // checks fail before any file is created.
    const auto r = tolvex::ecrire_sauvegarde_dossier(dos, nom, "QUJD", true, true);
    ASSERT_FALSE(r.has_value()) << nom;
    EXPECT_TRUE(r.error().starts_with(debut)) << r.error();
  }
  // Un support absent n'est jamais recréé.
  EXPECT_TRUE(fs::is_empty(dossier.chemin()));
}

TEST(SauvegardesDossier, GardeLesPlusRecentesEtNeToucheQuAuxNotres) {
  essai::DossierTemporaire dossier;
  const auto& d = dossier.chemin();
  // Instants de longueurs différentes : 999 est plus ancien que 1000.
  for (const char* instant : {"999", "1000", "1700000000000", "1700000086400", "1700000172800"}) {
    // With a limit of 2 out of 5 backups, the three with the smallest instants are deleted: 999,
    // 1000 and 1700000000000.
    poser(d / (std::string("krn-sauvegarde-") + instant + ".tolvex.json"));
  }
  poser(d / "rapport.pdf");
  // A ".partiel" file, a different prefix, and a directory carrying a valid backup name must all
  // survive the rotation.
  poser(d / "krn-sauvegarde-5.tolvex.json.partiel");
  poser(d / "autre-sauvegarde-1.tolvex.json");
  fs::create_directory(d / "krn-sauvegarde-1.tolvex.json");

  const auto supprimes = tolvex::tourner_sauvegardes(d.string(), 2);
  ASSERT_TRUE(supprimes.has_value()) << supprimes.error();
  EXPECT_EQ(std::set<std::string>(supprimes->begin(), supprimes->end()),
            (std::set<std::string>{"krn-sauvegarde-999.tolvex.json", "krn-sauvegarde-1000.tolvex.json",
                                   "krn-sauvegarde-1700000000000.tolvex.json"}));
  EXPECT_EQ(noms(d),
            (std::set<std::string>{"krn-sauvegarde-1700000086400.tolvex.json",
                                   "krn-sauvegarde-1700000172800.tolvex.json", "rapport.pdf",
                                   "krn-sauvegarde-5.tolvex.json.partiel", "autre-sauvegarde-1.tolvex.json",
                                   "krn-sauvegarde-1.tolvex.json"}));
  // Déjà dans la limite : rien de plus n'est supprimé.
  const auto ensuite = tolvex::tourner_sauvegardes(d.string(), 2);
  ASSERT_TRUE(ensuite.has_value());
  EXPECT_TRUE(ensuite->empty());
  // A missing folder is an error, not an empty list.
  EXPECT_FALSE(tolvex::tourner_sauvegardes((d / "absent").string(), 2).has_value());
}
