// Fil d'exécution à taille de pile choisie (la bibliothèque standard ne permet pas de la fixer).
#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <string>

namespace tolvex::plateforme {

// Exécute `travail` sur un nouveau fil dont la pile fait `taille_pile` octets, et attend sa fin.
// L'erreur est le message du système quand le fil ne peut pas être créé.
std::expected<void, std::string> executer_sur_fil(std::size_t taille_pile,
                                                  const std::function<void()>& travail);

}  // namespace tolvex::plateforme
