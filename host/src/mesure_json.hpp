// Mesure d'un texte JSON venu du dehors, avant toute analyse : la copie et la sérialisation
// des valeurs sont récursives, une imbrication sans borne épuiserait la pile du fil.
#pragma once

#include <cstddef>
#include <string_view>

namespace tolvex {

// Profondeur admise partout où du JSON entre : messages du pont, snapshots, fichier d'état.
inline constexpr int profondeur_json_max = 64;

struct MesureJson {
  bool trop_profond = false;
  std::size_t elements = 0;     // majorant : virgules + conteneurs + 1
  std::size_t membres_max = 0;  // plus grand objet (membres)
};

// Parcours linéaire du texte ; `profondeur_max` est ramenée à profondeur_json_max au plus.
MesureJson mesurer_json(std::string_view texte, int profondeur_max = profondeur_json_max);

}  // namespace tolvex
