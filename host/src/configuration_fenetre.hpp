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

// Ajouté à la politique dans l'en-tête des pages servies par la fenêtre (une balise meta ne
// peut pas le porter) : aucune autre page ne les encadre.
inline constexpr std::string_view politique_cadres = "; frame-ancestors 'none'";

}  // namespace tolvex
