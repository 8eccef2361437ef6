// Point d'entrée de l'hôte : configuration embarquée, table de commandes, fenêtre principale.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "commandes_hote.hpp"
#include "commandes_wifi.hpp"
#include "configuration_fenetre.hpp"
#include "plateforme/fenetre.hpp"
#include "plateforme/fil_pile.hpp"
#include "pont.hpp"
#include "profil.hpp"

namespace {

// La configuration embarquée (et ce qu'elle référence) se construit sur un fil à pile de 8 Mio :
// sa taille ne dépend jamais de la pile du fil principal.
constexpr std::size_t pile_configuration = std::size_t{8} * 1024 * 1024;

// Temps laissé à la copie qui tient le profil pour montrer sa fenêtre (ou finir de démarrer).
constexpr std::chrono::milliseconds delai_copie_suivante{8000};

constexpr const char* texte_copie_relayee =
    "TOLVEX Orsenne est déjà ouvert : sa fenêtre passe au premier plan.";
constexpr const char* texte_copie_muette =
    "TOLVEX Orsenne est déjà ouvert mais ne répond pas. Vos données n'ont pas été ouvertes une "
    "seconde fois. Attendez quelques instants ou fermez la fenêtre bloquée, puis relancez TOLVEX "
    "Orsenne.";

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

  // Une seule copie par profil : une seconde copie écraserait les écritures de la première.
  const auto dossier = tolvex::dossier_profil(configuration->identifiant_application);
  if (!dossier) return echec_demarrage(dossier.error());
  const auto profil = tolvex::plateforme::ProfilExclusif::prendre(*dossier, delai_copie_suivante);
  if (!profil) return echec_demarrage(profil.error());
  switch (profil->issue()) {
    case tolvex::plateforme::IssueProfil::relayee:
      std::printf("%s\n", texte_copie_relayee);
      return 0;
    case tolvex::plateforme::IssueProfil::muette: {
      const int code = echec_demarrage(texte_copie_muette);
      tolvex::plateforme::afficher_avertissement("TOLVEX Orsenne", texte_copie_muette);
      return code;
    }
    case tolvex::plateforme::IssueProfil::premiere:
      break;
  }

  tolvex::TableCommandes commandes;
  tolvex::enregistrer_commandes_hote(commandes, *dossier);
  tolvex::plateforme::enregistrer_commandes_fenetre(commandes);
  // Le serveur Wi-Fi local vit jusqu'à la fin de main ; ses commandes rejoignent la même table.
  tolvex::lan::RuntimeWifi runtime_wifi;
  tolvex::lan::enregistrer_commandes_wifi(commandes, runtime_wifi);

  if (auto fenetre = tolvex::plateforme::executer_fenetre(*configuration, commandes, *profil); !fenetre) {
    return echec_demarrage(fenetre.error());
  }
  return 0;
}
