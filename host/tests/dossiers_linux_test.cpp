/*
 * Checks that the Linux Documents and local data folders come from XDG_DOCUMENTS_DIR and
 * XDG_DATA_HOME when those are absolute paths, and otherwise fall back to HOME/Documents and
 * HOME/.local/share.
 */
#include <gtest/gtest.h>

#include "environnement_essai.hpp"
#include "plateforme/dossiers.hpp"

namespace fs = std::filesystem;

TEST(DossiersLinux, DocumentsEtDonneesLocalesSuiventXdgPuisHome) {
  const essai::DossierTemporaire maison;
  const essai::DossierTemporaire ailleurs;
  const essai::VariableEnvironnement home{"HOME", maison.chemin().string()};
  {
    // These variables are restored when this inner scope ends, before the relative values below
    // are set.
    const essai::VariableEnvironnement docs{"XDG_DOCUMENTS_DIR", (ailleurs.chemin() / "Mes docs").string()};
    const essai::VariableEnvironnement donnees{"XDG_DATA_HOME", ailleurs.chemin().string()};
    EXPECT_EQ(tolvex::plateforme::dossier_documents(), ailleurs.chemin() / "Mes docs");
    EXPECT_EQ(tolvex::plateforme::dossier_donnees_locales(), ailleurs.chemin());
  }
  // Chemins relatifs ignorés : ils dépendraient du dossier courant.
  const essai::VariableEnvironnement docs{"XDG_DOCUMENTS_DIR", "relatif"};
  const essai::VariableEnvironnement donnees{"XDG_DATA_HOME", "relatif"};
  EXPECT_EQ(tolvex::plateforme::dossier_documents(), maison.chemin() / "Documents");
  EXPECT_EQ(tolvex::plateforme::dossier_donnees_locales(), maison.chemin() / ".local" / "share");
}
