// Fenêtre principale et sa vue web : sert la table d'actifs et relie la page au pont de commandes.
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "configuration_fenetre.hpp"
#include "plateforme/instance.hpp"
#include "pont.hpp"

namespace tolvex::plateforme {

// Réservé à l'exécutable d'essai de la fenêtre : le produit n'en passe jamais.
struct EssaiFenetre {
  std::string script;             // corps d'une fonction async évaluée une fois la page chargée
  std::filesystem::path capture;  // PNG de la vue, écrit après le script
  // Reçoit le texte rendu par le script (ou son erreur) ; la fenêtre se ferme ensuite.
  std::function<void(std::expected<std::string, std::string>)> resultat;
};

// Ouvre la fenêtre sur la page de la configuration et tourne jusqu'à sa fermeture ; `profil`,
// tenu par cette copie, lui amène les demandes de premier plan des copies suivantes.
// L'erreur décrit ce qui a empêché le démarrage.
std::expected<void, std::string> executer_fenetre(const ConfigurationFenetre& configuration,
                                                  const TableCommandes& commandes,
                                                  const ProfilExclusif& profil,
                                                  const EssaiFenetre* essai = nullptr);

// Montre un avertissement à l'utilisateur dans une boîte de dialogue et attend qu'il la ferme
// (rien sans affichage graphique).
void afficher_avertissement(const std::string& titre, const std::string& texte);

// Montre la boîte de choix de dossier du système par-dessus la fenêtre et attend le choix ; rien
// quand l'utilisateur annule. Appelée hors du fil de la fenêtre (fil des commandes).
std::expected<std::optional<std::string>, std::string> choisir_dossier(const std::string& titre);

// Tant que la fermeture est retenue, la première demande de fermeture de la fenêtre est annoncée
// à la page (évènement « tolvex-fermeture ») au lieu de fermer ; une seconde demande ferme quand
// même. Retenir de nouveau réarme l'annonce.
void retenir_fermeture(bool retenir);

// Ferme la fenêtre (et termine le programme) depuis n'importe quel fil.
void fermer_fenetre();

// Ajoute `choisir_dossier`, `retenir_fermeture` et `fermer_fenetre` à la table.
void enregistrer_commandes_fenetre(TableCommandes& table);

}  // namespace tolvex::plateforme
