/*
 * Checks the initial window size computed from the desired size, the minimum size, the work area
 * and the window frame.
 */
#include "taille_fenetre.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using tolvex::Dimensions;

// zone is the available work area, and cadre is the width and height that the frame adds around
// the client area.
struct Cas {
  const char* nom;
  std::optional<Dimensions> zone;
  Dimensions cadre;
  Dimensions attendue;
};

TEST(TailleFenetre, TailleInitialeAjusteeALaZoneDeTravail) {
  constexpr Dimensions voulue{1200, 800};
  constexpr Dimensions minimum{360, 560};
  // Example: on 1366×728 with a 16×39 frame, the height becomes 728−39=689. On 800×480 the height
  // would be 441, so it is raised to the 560 minimum. A 0×0 zone is treated like an unknown one.
  const Cas cas[] = {
      {"écran large : la taille voulue", Dimensions{1920, 1040}, {16, 39}, {1200, 800}},
      {"tout juste assez", Dimensions{1216, 839}, {16, 39}, {1200, 800}},
      {"1366×768, barre des tâches de 40 px", Dimensions{1366, 728}, {16, 39}, {1200, 689}},
      {"sans cadre (pas de gestionnaire de fenêtres)", Dimensions{1366, 768}, {0, 0}, {1200, 768}},
      {"écran étroit : la largeur aussi", Dimensions{1024, 600}, {16, 39}, {1008, 561}},
      {"plus petit que le minimum : le minimum", Dimensions{800, 480}, {16, 39}, {784, 560}},
      {"zone inconnue", std::nullopt, {16, 39}, {1200, 800}},
      {"zone illisible", Dimensions{0, 0}, {16, 39}, {1200, 800}},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(tolvex::taille_initiale(voulue, minimum, c.zone, c.cadre), c.attendue) << c.nom;
  }
}

}  // namespace
