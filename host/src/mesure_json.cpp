/*
 * Scans JSON text once without parsing it. It tracks whether it is inside a string and whether the
 * next character is escaped, so that brackets and commas in strings are ignored. It stops as soon
 * as nesting exceeds the limit. An array indexed by depth records, for each open container,
 * whether it is an object and how many commas it has seen.
 */
#include "mesure_json.hpp"

#include <algorithm>
#include <array>

namespace tolvex {

MesureJson mesurer_json(std::string_view texte, int profondeur_max) {
  profondeur_max = std::min(profondeur_max, profondeur_json_max);
  MesureJson m;
  struct Niveau {
    bool objet;
    std::size_t virgules;
  };
  std::array<Niveau, static_cast<std::size_t>(profondeur_json_max) + 1> pile{};
  int profondeur = 0;
  bool dans_texte = false;
  bool echappe = false;
  for (const char c : texte) {
    if (dans_texte) {
      if (echappe) {
        echappe = false;
      } else if (c == '\\') {
        echappe = true;
      } else if (c == '"') {
        dans_texte = false;
      }
    } else if (c == '"') {
      dans_texte = true;
    } else if (c == '[' || c == '{') {
      if (++profondeur > profondeur_max) {
        m.trop_profond = true;
        return m;
      }
      // Slot 0 is never written because the outermost container is at depth 1, which is why the
      // array has profondeur_json_max + 1 slots.
      pile[static_cast<std::size_t>(profondeur)] = {c == '{', 0};
      ++m.elements;
    } else if (c == ']' || c == '}') {
      // Extra closers are ignored rather than driving the depth below zero.
      if (profondeur > 0) --profondeur;
    } else if (c == ',') {
      ++m.elements;
      if (profondeur > 0) {
        auto& niveau = pile[static_cast<std::size_t>(profondeur)];
        // An object with n commas has n + 1 members: in {"a":1,"b":2,"c":3} the second comma makes
        // virgules 2 and membres_max 3. A one-member object has no comma, so it leaves membres_max
        // at 0.
        if (niveau.objet) m.membres_max = std::max(m.membres_max, ++niveau.virgules + 1);
      }
    }
  }
  // The final +1 counts the last value: [1,2] gives 1 container + 1 comma + 1 = 3, and empty text
  // gives 1.
  ++m.elements;
  return m;
}

}  // namespace tolvex
