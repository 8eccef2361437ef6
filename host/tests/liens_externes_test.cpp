/*
 * Tests the external link rule and the opener. Addresses pass only with the exact case, scheme and
 * full WhatsApp or official-site prefix. An allowed address reaches the fake launcher as one
 * unchanged argument. A refused address returns refus_adresse_externe, and a missing launcher
 * returns an error message.
 */
#include "liens_externes.hpp"

#include <gtest/gtest.h>

#include "configuration.hpp"
#include "environnement_essai.hpp"
#include "lanceur_factice.hpp"

using tolvex::configuration::prefixe_whatsapp;

TEST(LiensExternes, RegleDAutorisation) {
  const std::string wa(prefixe_whatsapp);
  const std::string site(tolvex::configuration::prefixes_site_officiel.front());
  struct Cas {
    std::string url;
    bool autorisee;
  };
  for (const auto& [url, autorisee] : {
           Cas{wa + "242064801212?text=Bonjour", true},
           Cas{site + "aide", true},
           Cas{site, true},
           Cas{"https://WA.ME/242064801212?text=Bonjour", false},
           Cas{"HTTPS://wa.me/242064801212", false},
           Cas{"http://wa.me/242064801212?text=Bonjour", false},
           Cas{wa.substr(0, wa.size() - 1) + ".evil.example/", false},
           Cas{site.substr(0, site.size() - 1) + ".evil.example/", false},
           Cas{" " + wa + "1", false},
           Cas{"mailto:support@example.org", false},
           Cas{"file:///etc/passwd", false},
           Cas{"", false},
       }) {
    EXPECT_EQ(tolvex::adresse_externe_autorisee(url), autorisee) << url;
  }
}

TEST(LiensExternes, AdresseTransmiseTelleQuelleAuLanceurSansShell) {
  const essai::LanceurFactice lanceur;
  // Sous un shell, "&", ";", "|", ou "$(…)" lanceraient d'autres commandes.
  const std::string url = std::string(prefixe_whatsapp) + "242?text=a&b|c^d;touch /tmp/x $(id) `id` %25 '";
  ASSERT_TRUE(tolvex::ouvrir_url_externe(url).has_value());
  const auto args = lanceur.arguments();
  ASSERT_TRUE(args.has_value());
  // Exactly one argument equal to url shows that the address was neither split nor expanded on its
  // way to the launcher.
  EXPECT_EQ(*args, std::vector<std::string>{url});
}

TEST(LiensExternes, RefusOuLanceurIntrouvable) {
  const auto refus = tolvex::ouvrir_url_externe("https://example.org/");
  ASSERT_FALSE(refus.has_value());
  EXPECT_EQ(refus.error(), tolvex::refus_adresse_externe);

  // From here until the end of the scope, the system opener cannot be found.
  const essai::LanceurAbsent absent;
  const auto echec = tolvex::ouvrir_url_externe(std::string(prefixe_whatsapp) + "1");
  ASSERT_FALSE(echec.has_value());
  EXPECT_TRUE(echec.error().starts_with("Ouverture externe impossible : ")) << echec.error();
}
