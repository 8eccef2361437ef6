// Taille de la fenêtre à son ouverture, ajustée à l'écran qui l'accueille.
#pragma once

#include <optional>

namespace tolvex {

struct Dimensions {
  int largeur;
  int hauteur;

  bool operator==(const Dimensions&) const = default;
};

// Taille intérieure de départ : la taille voulue, réduite à ce que la zone de travail de l'écran
// (barres des tâches ôtées) laisse une fois le cadre de la fenêtre compté, jamais sous le minimum.
// Une zone inconnue ou illisible garde la taille voulue.
Dimensions taille_initiale(Dimensions voulue, Dimensions minimum, std::optional<Dimensions> zone_travail,
                           Dimensions cadre);

}  // namespace tolvex
