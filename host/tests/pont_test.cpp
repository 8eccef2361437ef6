/*
 * Checks the command table used by the bridge. A small table with two commands is built for each
 * test. The tests then check name lookup, argument validation through the argument_* helpers, and
 * refusal of a second registration under the same name. The error text must name both the command
 * and the faulty argument.
 */
#include "pont.hpp"

#include <gtest/gtest.h>

namespace {

// Builds a fresh table for each test. "demarrer" checks "port" before "ouvrirApres", so an error
// about "ouvrirApres" only appears once the port is valid. Each handler passes the helper's error
// through unchanged.
tolvex::TableCommandes table_essai() {
  tolvex::TableCommandes table;
  table.enregistrer("ouvrir", [](const tolvex::Json& args) -> tolvex::ResultatCommande {
    const auto url = tolvex::argument_texte(args, "ouvrir", "url");
    if (!url) return std::unexpected(url.error());
    return tolvex::Json(*url);
  });
  table.enregistrer("demarrer", [](const tolvex::Json& args) -> tolvex::ResultatCommande {
    const auto port = tolvex::argument_port(args, "demarrer", "port");
    if (!port) return std::unexpected(port.error());
    const auto apres = tolvex::argument_booleen(args, "demarrer", "ouvrirApres");
    if (!apres) return std::unexpected(apres.error());
    return tolvex::Json(*port);
  });
  return table;
}

}  // namespace

TEST(Pont, ArgumentsManquantsOuMalTypesNommentCommandeEtArgument) {
  const auto table = table_essai();
  struct Cas {
    const char* commande;
    const char* args;
    const char* argument_nomme;
  };
  // "URL" shows that argument names are matched case-sensitively. -1 and 65536 fall just outside
  // the accepted port range, and "80" shows that a numeric string is not converted to a number.
  for (const auto& [commande, args, argument] : {
           Cas{"ouvrir", "{}", "url"},
           Cas{"ouvrir", R"({"url": 3})", "url"},
           Cas{"ouvrir", R"({"URL": "https://x/"})", "url"},
           Cas{"demarrer", R"({"port": -1, "ouvrirApres": true})", "port"},
           Cas{"demarrer", R"({"port": 65536, "ouvrirApres": true})", "port"},
           Cas{"demarrer", R"({"port": "80", "ouvrirApres": true})", "port"},
           Cas{"demarrer", R"({"port": 80, "ouvrirApres": "oui"})", "ouvrirApres"},
       }) {
    const auto r = table.executer(commande, tolvex::Json::parse(args));
    ASSERT_FALSE(r.has_value()) << commande << " " << args;
    EXPECT_NE(r.error().find(commande), std::string::npos) << r.error();
    // The argument name must appear between French guillemets with a space on each side, for
    // example « url ».
    EXPECT_NE(r.error().find(std::string("« ") + argument + " »"), std::string::npos) << r.error();
  }
}

TEST(Pont, CommandeConnueOuInconnue) {
  const auto table = table_essai();
  EXPECT_EQ(table.executer("ouvrir", {{"url", "https://x/"}}).value(), "https://x/");
  // Port 0 is accepted, so the lower bound is inclusive.
  EXPECT_EQ(table.executer("demarrer", {{"port", 0}, {"ouvrirApres", false}}).value(), 0);
  const auto inconnue = table.executer("effacer_disque", tolvex::Json::object());
  ASSERT_FALSE(inconnue.has_value());
  EXPECT_NE(inconnue.error().find("inconnue"), std::string::npos);
  // Arguments given as an array instead of an object are refused.
  EXPECT_FALSE(table.executer("ouvrir", tolvex::Json::array()).has_value());
}

// Registering a name that already exists throws std::logic_error instead of silently replacing the
// handler.
TEST(Pont, UnNomNePeutEtreEnregistreDeuxFois) {
  auto table = table_essai();
  EXPECT_THROW(
      table.enregistrer("ouvrir", [](const tolvex::Json&) -> tolvex::ResultatCommande { return nullptr; }),
      std::logic_error);
}
