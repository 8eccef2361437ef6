// Les commandes du pont, et le banc sans fenêtre qui les expose sur l'entrée standard.
#include <fstream>
#include <sstream>

#include "commandes_wifi.hpp"
#include "lan_essai.hpp"

namespace {

using essai::JsonO;
using tolvex::Json;

}  // namespace

TEST(LanCommandes, ArgumentsEtResultats) {
  tolvex::lan::OptionsRuntime options;
  // Clearing dossier_donnees runs the runtime with no data folder.
  options.dossier_donnees.reset();
  tolvex::lan::RuntimeWifi runtime(options);
  tolvex::TableCommandes table;
  // The commands are bound to this runtime, so every table.executer below reaches its state
  // through them.
  tolvex::lan::enregistrer_commandes_wifi(table, runtime);

  struct Cas {
    const char* commande;
    const char* args;
    const char* argument;  // argument nommé par l'erreur du pont
  };
  // Each case omits or mistypes one argument, and the error must name it between « »; for example,
  // port 70000 lies outside the port range, and snapshotJson given as an object instead of a
  // string is refused.
  for (const auto& [commande, args, argument] : {
           Cas{"demarrer_serveur_wifi", R"({"snapshotJson":"{}"})", "port"},
           Cas{"demarrer_serveur_wifi", R"({"port":70000,"snapshotJson":"{}"})", "port"},
           Cas{"demarrer_serveur_wifi", R"({"port":0,"snapshotJson":{}})", "snapshotJson"},
           Cas{"maj_snapshot_wifi", R"({})", "snapshotJson"},
           Cas{"maj_delta_wifi", R"({"deltaJson":{}})", "deltaJson"},
           Cas{"revoquer_session_wifi", R"({"token":1})", "token"},
       }) {
    const auto r = table.executer(commande, Json::parse(args));
    ASSERT_FALSE(r.has_value()) << commande << args;
    EXPECT_NE(r.error().find(std::string("« ") + argument + " »"), std::string::npos) << r.error();
  }

  // Results come back as JSON text that is parsed a second time; a fresh runtime reports revision
  // 1.
  EXPECT_EQ(JsonO::parse(table.executer("etat_serveur_wifi", nullptr)->get<std::string>())["revision"], 1);
  // Stopping a server that was never started and revoking an unknown token both succeed with null.
  EXPECT_EQ(table.executer("arreter_serveur_wifi", nullptr).value(), nullptr);
  EXPECT_EQ(table.executer("revoquer_session_wifi", {{"token", "inconnu"}}).value(), nullptr);
  // A valid snapshot update moves the revision from 1 to 2.
  const auto maj = table.executer("maj_snapshot_wifi", {{"snapshotJson", "{}"}});
  EXPECT_EQ(JsonO::parse(maj->get<std::string>()), JsonO::parse(R"({"ok":true,"revision":2})"));
  // The text "{" is not valid JSON, so the update fails with an error carrying this prefix.
  const auto invalide = table.executer("maj_snapshot_wifi", {{"snapshotJson", "{"}});
  ASSERT_FALSE(invalide);
  EXPECT_TRUE(invalide.error().starts_with("Snapshot JSON invalide : "));
  // Nothing has been written yet, so drawing mutations yields an empty array.
  const auto tirage = table.executer("tirer_mutations_wifi", nullptr);
  EXPECT_EQ(JsonO::parse(tirage->get<std::string>())["mutations"], JsonO::array());

  // port_libre returns a port that was free when it was checked; the server is then started on it.
  const auto port = essai::port_libre();
  const auto demarre = table.executer("demarrer_serveur_wifi", {{"port", port}, {"snapshotJson", "{}"}});
  ASSERT_TRUE(demarre) << demarre.error();
  EXPECT_EQ(JsonO::parse(demarre->get<std::string>())["actif"], true);
}

// Contrat du banc : ligne d'état au démarrage, une ligne de résultat par commande, fin quand
// l'entrée se ferme.
TEST(LanBanc, ContratEntreeSortie) {
  essai::DossierTemporaire dossier;
  const auto snapshot = dossier.chemin() / "snapshot.json";
  const auto entree = dossier.chemin() / "entree.txt";
  const auto sortie = dossier.chemin() / "sortie.txt";
  std::ofstream(snapshot) << tolvex::lan::serialiser(essai::snapshot_essai());
  // Input lines in order: a valid command, a blank line, an invalid snapshot, an unknown command,
  // text that is not JSON, and a mutation draw.
  std::ofstream(entree) << R"({"commande":"etat_serveur_wifi","args":{}})"
                        << "\n\n"
                        << R"({"commande":"maj_snapshot_wifi","args":{"snapshotJson":"{"}})"
                        << "\n"
                        << R"({"commande":"inconnue"})"
                        << "\n"
                        << "pas du json\n"
                        << R"({"commande":"tirer_mutations_wifi"})"
                        << "\n";
  const auto port = std::to_string(essai::port_libre());

  // TOLVEX_LAN_BANC is the path of the bench program, which runs with stdin and stdout redirected
  // to the two files and the temporary folder as its working directory.
  const auto code = essai::executer_programme(
      TOLVEX_LAN_BANC, {"--snapshot", snapshot.string(), "--port", port}, entree, sortie, dossier.chemin());
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0);

  std::ifstream f(sortie);
  std::vector<JsonO> lignes;
  for (std::string l; std::getline(f, l);) lignes.push_back(JsonO::parse(l));
  // One startup line plus one line per non-blank input line makes six, so the blank line produces
  // no output.
  ASSERT_EQ(lignes.size(), 6U);
  EXPECT_EQ(lignes[0]["actif"], true);
  EXPECT_EQ(lignes[0]["port"], std::stoi(port));
  // The startup line already reports revision 2, one above a fresh runtime, once the snapshot file
  // is loaded.
  EXPECT_EQ(lignes[0]["revision"], 2);
  EXPECT_EQ(lignes[1]["ok"], true);
  EXPECT_EQ(JsonO::parse(lignes[1]["valeur"].get<std::string>())["actif"], true);
  EXPECT_EQ(lignes[2]["ok"], false);
  EXPECT_TRUE(lignes[2]["erreur"].get<std::string>().starts_with("Snapshot JSON invalide : "));
  EXPECT_EQ(lignes[3]["ok"], false);
  // The unknown command and the non-JSON line each give an ok false line instead of ending the
  // run, and the exit code checked above stays 0.
  EXPECT_EQ(lignes[4]["ok"], false);
  EXPECT_EQ(lignes[5]["ok"], true);
  EXPECT_EQ(JsonO::parse(lignes[5]["valeur"].get<std::string>())["mutations"], JsonO::array());
}
