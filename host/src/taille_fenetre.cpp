/*
 * Clamps the wanted window size to the work area minus the frame, never going below the minimum.
 */
#include "taille_fenetre.hpp"

#include <algorithm>

namespace tolvex {

Dimensions taille_initiale(Dimensions voulue, Dimensions minimum, std::optional<Dimensions> zone_travail,
                           Dimensions cadre) {
  if (!zone_travail || zone_travail->largeur <= 0 || zone_travail->hauteur <= 0) return voulue;
  const auto ajuster = [](int voulu, int mini, int zone, int bord) {
    // Example: wanted 1280, zone 1024, frame 16 and minimum 900 give min(1280, 1008) = 1008; a
    // minimum of 1100 gives 1100, even though it overflows the screen.
    return std::max(mini, std::min(voulu, zone - bord));
  };
  return {ajuster(voulue.largeur, minimum.largeur, zone_travail->largeur, cadre.largeur),
          ajuster(voulue.hauteur, minimum.hauteur, zone_travail->hauteur, cadre.hauteur)};
}

}  // namespace tolvex
