/*
 * Exercises the host commands registered in a TableCommandes against a temporary home, with a fake
 * launcher that records what would be opened. The tests cover argument validation by the bridge,
 * saving a base64 file under Documents and optionally opening it, which file types may be opened,
 * and URL opening with its prefix rule. They also cover the data marker round trip and scheduled
 * backups that are written, then rotated, in a chosen folder.
 */
#include "commandes_hote.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "configuration.hpp"
#include "environnement_essai.hpp"
#include "fichiers_locaux.hpp"
#include "lanceur_factice.hpp"
#include "liens_externes.hpp"

namespace fs = std::filesystem;
using tolvex::Json;

namespace {

class CommandesHote : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the environment already points at the temporary
  // home when the commands are registered.
  CommandesHote() { tolvex::enregistrer_commandes_hote(table, dossier_profil()); }
  fs::path dossier_profil() const { return maison.chemin() / "profil"; }

  essai::DossierTemporaire maison;
  // Relies on maison, declared above it, being constructed first.
  essai::Variables profil{essai::variables_profil(maison.chemin())};
  essai::LanceurFactice lanceur;
  tolvex::TableCommandes table;
};

// Valid arguments for enregistrer_fichier_local: the base64 holds a line break, and the accented
// file name exercises name cleaning.
Json sauvegarde(bool ouvrir) {
  return {{"dossierApp", "TOLVEX Orsenne"},
          {"nomFichier", "Devis été.pdf"},
          {"contenuBase64", "JVBERi0x\nLjQK"},
          {"ouvrirApres", ouvrir}};
}

}  // namespace

TEST_F(CommandesHote, ArgumentsManquantsOuMalTypesRejetesParLePont) {
  struct Cas {
    const char* commande;
    Json args;
    const char* argument;
  };
  // Copies of the valid arguments with one key removed or replaced.
  auto sans = [](const char* cle) {
    Json j = sauvegarde(false);
    j.erase(cle);
    return j;
  };
  auto avec = [](const char* cle, Json v) {
    Json j = sauvegarde(false);
    j[cle] = std::move(v);
    return j;
  };
  for (const auto& [commande, args, argument] : {
           Cas{"enregistrer_fichier_local", sans("dossierApp"), "dossierApp"},
           Cas{"enregistrer_fichier_local", sans("nomFichier"), "nomFichier"},
           Cas{"enregistrer_fichier_local", sans("contenuBase64"), "contenuBase64"},
           Cas{"enregistrer_fichier_local", sans("ouvrirApres"), "ouvrirApres"},
           Cas{"enregistrer_fichier_local", avec("ouvrirApres", 1), "ouvrirApres"},
           Cas{"enregistrer_fichier_local", avec("contenuBase64", Json::array()), "contenuBase64"},
           Cas{"ouvrir_url_externe", Json::object(), "url"},
           Cas{"ouvrir_url_externe", Json{{"url", nullptr}}, "url"},
       }) {
    const auto r = table.executer(commande, args);
    ASSERT_FALSE(r.has_value()) << commande << " " << args;
    // The error must name both the command and the offending argument between « » quotes.
    EXPECT_NE(r.error().find(commande), std::string::npos) << r.error();
    EXPECT_NE(r.error().find(std::string("« ") + argument + " »"), std::string::npos) << r.error();
  }
  // No Documents folder exists, so every rejection happened before any write.
  EXPECT_FALSE(fs::exists(maison.chemin() / "Documents"));
}

TEST_F(CommandesHote, EnregistrerPuisOuvrirLeFichier) {
  const auto r = table.executer("enregistrer_fichier_local", sauvegarde(true));
  ASSERT_TRUE(r.has_value()) << r.error();
  // Each é becomes an underscore, so "Devis été.pdf" is saved as "Devis _t_.pdf".
  const fs::path attendu = maison.chemin() / "Documents" / "TOLVEX Orsenne" / "Devis _t_.pdf";
  EXPECT_EQ(*r, Json(attendu.string()));
  EXPECT_EQ(essai::lire_fichier(attendu), "%PDF-1.4\n");
  EXPECT_EQ(lanceur.arguments(), std::vector<std::string>{attendu.string()});
}

// « Ouvrir après » ne confie au programme par défaut que les types que le produit écrit : un
// script ou un programme est enregistré mais jamais ouvert.
TEST_F(CommandesHote, SeulsLesTypesDuProduitSontOuverts) {
  // Script and program names, plus one without an extension, are saved but never passed to the
  // launcher.
  for (const char* nom :
       {"installer.sh", "lanceur.desktop", "a.bat", "b.exe", "c.hta", "d.cmd", "sans-extension"}) {
    Json args = sauvegarde(true);
    args["nomFichier"] = nom;
    const auto r = table.executer("enregistrer_fichier_local", args);
    ASSERT_TRUE(r.has_value()) << nom << " : " << r.error();
    EXPECT_TRUE(fs::exists(r->get<std::string>())) << nom;
  }
  EXPECT_FALSE(lanceur.arguments().has_value());
  // "liste.CSV" shows that the openable-type check ignores case.
  for (const char* nom : {"liste.CSV", "sauvegarde.tolvex.json", "logo.png"}) {
    EXPECT_TRUE(tolvex::ouvrable_apres_enregistrement(nom)) << nom;
  }
}

TEST_F(CommandesHote, LEchecDOuvertureNAnnulePasLEnregistrement) {
  // With no launcher available, the save still succeeds and the file holds the decoded bytes.
  const essai::LanceurAbsent absent;
  const auto r = table.executer("enregistrer_fichier_local", sauvegarde(true));
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(essai::lire_fichier(r->get<std::string>()), "%PDF-1.4\n");
}

TEST_F(CommandesHote, OuvrirUneAdresse) {
  // An address under the configured WhatsApp prefix goes to the launcher unchanged, and the
  // command returns null.
  const std::string wa = std::string(tolvex::configuration::prefixe_whatsapp) + "242?text=Salut";
  const auto ouverte = table.executer("ouvrir_url_externe", {{"url", wa}});
  ASSERT_TRUE(ouverte.has_value()) << ouverte.error();
  EXPECT_TRUE(ouverte->is_null());
  EXPECT_EQ(lanceur.arguments(), std::vector<std::string>{wa});

  // A plain http address is refused with refus_adresse_externe.
  const auto refusee = table.executer("ouvrir_url_externe", {{"url", "http://wa.me/242"}});
  ASSERT_FALSE(refusee.has_value());
  EXPECT_EQ(refusee.error(), tolvex::refus_adresse_externe);
}

// Le repère survit d'un appel à l'autre ; absent, illisible ou refusé, il ne prétend rien.
TEST_F(CommandesHote, RepereDesDonneesEcritPuisRelu) {
  // Before any write, the marker reads as null, but the profile folder is still reported.
  const auto vide = table.executer("lire_repere_donnees", Json::object());
  ASSERT_TRUE(vide.has_value()) << vide.error();
  EXPECT_EQ(*vide, (Json{{"dossier", dossier_profil().string()}, {"repere", nullptr}}));

  const Json repere = {{"organisation", "Cabinet Visa"}, {"compteurs", {{"module1", 11}}}};
  ASSERT_TRUE(table.executer("ecrire_repere_donnees", {{"repereJson", repere.dump()}}).has_value());
  EXPECT_EQ(table.executer("lire_repere_donnees", Json::object())->at("repere"), repere);

  // An array, truncated JSON and a 70 KiB text are all refused, and the stored marker stays as it
  // was.
  for (const auto& texte : {std::string("[1]"), std::string("{"), std::string(70 * 1024, ' ')}) {
    const auto refus = table.executer("ecrire_repere_donnees", {{"repereJson", texte}});
    ASSERT_FALSE(refus.has_value());
    EXPECT_TRUE(refus.error().starts_with("Repère des données invalide")) << refus.error();
  }
  EXPECT_EQ(table.executer("lire_repere_donnees", Json::object())->at("repere"), repere);

  // A corrupted file on disk reads back as null, not as an error.
  std::ofstream(dossier_profil() / "repere-donnees.json") << "{tronqué";
  EXPECT_TRUE(table.executer("lire_repere_donnees", Json::object())->at("repere").is_null());
}

TEST_F(CommandesHote, SauvegardesPlanifieesEcritesPuisTourneesDansLeDossierChoisi) {
  const fs::path cle = maison.chemin() / "cle-usb";
  fs::create_directory(cle);
  // Instants 1, 2 and 3, each written as one chunk that is both first and last.
  for (const char* instant : {"1", "2", "3"}) {
    const std::string nom = std::string("krn-sauvegarde-") + instant + ".tolvex.json";
    const auto r = table.executer("ecrire_sauvegarde_dossier", {{"dossier", cle.string()},
                                                                {"nomFichier", nom},
                                                                {"contenuBase64", "QUJD"},
                                                                {"premiere", true},
                                                                {"derniere", true}});
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_EQ(*r, Json((cle / nom).string()));
  }
  // Keeping zero backups is refused.
  EXPECT_FALSE(table.executer("tourner_sauvegardes", {{"dossier", cle.string()}, {"garder", 0}}).has_value());
  const auto r = table.executer("tourner_sauvegardes", {{"dossier", cle.string()}, {"garder", 2}});
  ASSERT_TRUE(r.has_value()) << r.error();
  // Keeping two removes only the oldest, instant 1.
  EXPECT_EQ(*r, Json::array({"krn-sauvegarde-1.tolvex.json"}));
  EXPECT_TRUE(fs::exists(cle / "krn-sauvegarde-3.tolvex.json"));
}
