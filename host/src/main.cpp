// Point d'entrée de l'hôte : configuration embarquée, table de commandes, fenêtre principale.
#include <cstdio>
#include <optional>
#include <string>

#include "commandes_hote.hpp"
#include "commandes_wifi.hpp"
#include "configuration_fenetre.hpp"
#include "plateforme/fenetre.hpp"
#include "plateforme/fil_pile.hpp"
#include "pont.hpp"

namespace {

// La configuration embarquée (et ce qu'elle référence) se construit sur un fil à pile de 8 Mio :
// sa taille ne dépend jamais de la pile du fil principal.
constexpr std::size_t pile_configuration = std::size_t{8} * 1024 * 1024;

int echec_demarrage(const std::string& erreur) {
  std::fprintf(stderr, "Erreur au démarrage de l'application TOLVEX : %s\n", erreur.c_str());
  return 1;
}

}  // namespace

int main() {
  std::optional<tolvex::ConfigurationFenetre> configuration;
  if (auto fil = tolvex::plateforme::executer_sur_fil(
          pile_configuration, [&] { configuration = tolvex::configuration_embarquee(); });
      !fil) {
    return echec_demarrage(fil.error());
  }

  tolvex::TableCommandes commandes;
  tolvex::enregistrer_commandes_hote(commandes);
  // Le serveur Wi-Fi local vit jusqu'à la fin de main ; ses commandes rejoignent la même table.
  tolvex::lan::RuntimeWifi runtime_wifi;
  tolvex::lan::enregistrer_commandes_wifi(commandes, runtime_wifi);

  if (auto fenetre = tolvex::plateforme::executer_fenetre(*configuration, commandes); !fenetre) {
    return echec_demarrage(fenetre.error());
  }
  return 0;
}
