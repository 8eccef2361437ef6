// Petits traitements de texte UTF-8 des requêtes venues du réseau.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvex::lan {

// Remplace chaque séquence UTF-8 invalide par U+FFFD (comme le décodeur d'un navigateur).
std::string reparer_utf8(std::string_view octets);

// Espace, tabulations, fins de ligne, saut de page.
bool blanc_ascii(char c);

// Sans les blancs ASCII du début et de la fin.
std::string_view rogner(std::string_view texte);

// Minuscules ASCII et Latin-1 (É -> é) : les identifiants se comparent ainsi.
std::string en_minuscules(std::string_view texte);

// Les n premiers caractères (points de code) d'un texte UTF-8 valide.
std::string premiers_caracteres(std::string_view texte, std::size_t n);

}  // namespace tolvex::lan
