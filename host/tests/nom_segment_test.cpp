/*
 * Checks nettoyer_nom_segment on edge cases. Slashes, backslashes, colons and control bytes become
 * underscores. Each non-ASCII character or invalid byte becomes one underscore ("été" gives
 * "_t_"). A name that is empty or only dots falls back to the default.
 */
#include "nom_segment.hpp"

#include <gtest/gtest.h>

TEST(NomSegment, CasLimites) {
  struct Cas {
    const char* entree;
    const char* defaut;
    const char* attendu;
  };
  for (const auto& [entree, defaut, attendu] : {
           Cas{"../../evil.exe", "document-tolvex.pdf", "_.._evil.exe"},
           Cas{"Devis été 2024.pdf", "document-tolvex.pdf", "Devis _t_ 2024.pdf"},
           Cas{"....", "document-tolvex.pdf", "document-tolvex.pdf"},
           Cas{"", "TOLVEX", "TOLVEX"},
           Cas{"  TOLVEX Orsenne  ", "TOLVEX", "TOLVEX Orsenne"},
           Cas{"C:\\Windows\\x.dll", "d", "C__Windows_x.dll"},
           Cas{"a/b", "d", "a_b"},
           Cas{" . rapport .pdf. ", "d", " rapport .pdf"},
           Cas{"com.tolvex.orsenne", "com.tolvex.app", "com.tolvex.orsenne"},
           Cas{"日本", "d", "__"},
           Cas{"\xff\xfe", "d", "__"},
           Cas{"nul\x01.txt", "d", "nul_.txt"},
       }) {
    EXPECT_EQ(tolvex::nettoyer_nom_segment(entree, defaut), attendu) << entree;
  }
}
