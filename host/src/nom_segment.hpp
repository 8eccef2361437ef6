#pragma once

#include <string>
#include <string_view>

namespace tolvex {

// Réduit un texte venu de l'extérieur à un seul segment de chemin sûr (jamais "..", jamais vide).
std::string nettoyer_nom_segment(std::string_view texte, std::string_view defaut);

}  // namespace tolvex
