// Configuration embarquée de la fenêtre : réglages et politique de contenu. Les pages viennent
// de la table d'actifs liée dans l'exécutable (actifs.hpp).
#pragma once

#include <string_view>

namespace tolvex {

struct ConfigurationFenetre {
  std::string_view etiquette;
  std::string_view titre;
  int largeur;
  int hauteur;
  int largeur_min;
  int hauteur_min;
  std::string_view page;                     // entrée de la table d'actifs ouverte au démarrage
  std::string_view politique_contenu;        // Content-Security-Policy des pages de la fenêtre
  std::string_view identifiant_application;  // nom du dossier des données de la vue web
};

ConfigurationFenetre configuration_embarquee();

}  // namespace tolvex
