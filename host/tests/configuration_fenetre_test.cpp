#include "configuration_fenetre.hpp"

#include <gtest/gtest.h>

#include "actifs.hpp"

TEST(ConfigurationFenetre, PageEmbarqueeEtPolitiqueIdentiqueALaBaliseDeLaPage) {
  const auto configuration = tolvex::configuration_embarquee();
  const auto* page = tolvex::trouver_actif(configuration.page);
  ASSERT_NE(page, nullptr);
  const auto html = tolvex::decompresser(*page);
  ASSERT_TRUE(html.has_value());
  // L'en-tête envoyé par la fenêtre et la balise meta de la page doivent dire la même chose.
  const auto balise = "content=\"" + std::string(configuration.politique_contenu) + "\"";
  EXPECT_NE(html->find(balise), std::string::npos)
      << "politique de l'hôte absente de la page : " << configuration.politique_contenu;
  EXPECT_EQ(configuration.titre, "TOLVEX Orsenne");
  EXPECT_EQ(configuration.identifiant_application, "com.tolvex.orsenne");
}
