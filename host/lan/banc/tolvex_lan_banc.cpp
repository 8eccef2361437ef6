// Banc d'essai sans fenêtre : le même runtime et le même serveur que l'hôte, pilotés par des
// lignes JSON sur l'entrée standard (essais de bout en bout, mesures).
//
//   tolvex-lan-banc --snapshot FICHIER --port N
//   entrée : {"commande": NOM, "args": {...}} par ligne
//   sortie : le document d'état au démarrage, puis {"ok": true, "valeur": …} ou
//            {"ok": false, "erreur": "…"} par ligne ; fin quand l'entrée se ferme.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "commandes_wifi.hpp"
#include "json_wifi.hpp"
#include "mesure_json.hpp"

namespace {

using tolvex::Json;

void ecrire_ligne(const nlohmann::ordered_json& valeur) {
  std::cout << tolvex::lan::serialiser(valeur) << '\n' << std::flush;
}

void ecrire_resultat(const tolvex::ResultatCommande& r) {
  nlohmann::ordered_json ligne;
  ligne["ok"] = r.has_value();
  if (r) {
    ligne["valeur"] = *r;
  } else {
    ligne["erreur"] = r.error();
  }
  ecrire_ligne(ligne);
}

int usage() {
  std::cerr << "usage : tolvex-lan-banc --snapshot FICHIER --port N\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string fichier;
  std::optional<unsigned> port;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    const std::string_view valeur = argv[i + 1];
    if (option == "--snapshot") {
      fichier = valeur;
    } else if (option == "--port") {
      unsigned n = 0;
      const auto [fin, erreur] = std::from_chars(valeur.data(), valeur.data() + valeur.size(), n);
      if (erreur != std::errc() || fin != valeur.data() + valeur.size() || n > 65535) return usage();
      port = n;
    } else {
      return usage();
    }
  }
  if (fichier.empty() || !port || argc != 5) return usage();
  std::ifstream f(fichier, std::ios::binary);
  if (!f) {
    std::cerr << "snapshot illisible : " << fichier << '\n';
    return 2;
  }
  const std::string snapshot{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};

  tolvex::lan::RuntimeWifi runtime;
  tolvex::TableCommandes table;
  tolvex::lan::enregistrer_commandes_wifi(table, runtime);

  const auto demarrage =
      table.executer("demarrer_serveur_wifi", Json{{"port", *port}, {"snapshotJson", snapshot}});
  if (!demarrage) {
    ecrire_resultat(demarrage);
    return 1;
  }
  ecrire_ligne(nlohmann::ordered_json::parse(demarrage->get<std::string>()));

  std::string ligne;
  while (std::getline(std::cin, ligne)) {
    if (ligne.find_first_not_of(" \t\r") == std::string::npos) continue;
    // Copier une valeur imbriquée sans borne ferait tomber le banc : la profondeur est bornée d'abord.
    if (tolvex::mesurer_json(ligne).trop_profond) {
      ecrire_resultat(std::unexpected(std::string("Ligne refusée : imbrication trop profonde")));
      continue;
    }
    const Json appel = Json::parse(ligne, nullptr, false);
    const Json* commande = appel.is_object() && appel.contains("commande") ? &appel["commande"] : nullptr;
    if (commande == nullptr || !commande->is_string()) {
      ecrire_resultat(
          std::unexpected(std::string("Ligne invalide : objet {\"commande\", \"args\"} attendu")));
      continue;
    }
    const Json args = appel.value("args", Json::object());
    ecrire_resultat(table.executer(commande->get<std::string>(), args));
  }
  runtime.arreter();
  return 0;
}
