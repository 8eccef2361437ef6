// Ouverture d'un fichier ou d'une adresse avec le programme par défaut du système.
#pragma once

#include <expected>
#include <string>

namespace tolvex::plateforme {

// Démarre le lanceur du système sur `cible` (un seul argument, jamais interprété par un shell)
// sans attendre sa fin. L'erreur est le message du système quand le lanceur ne démarre pas.
std::expected<void, std::string> ouvrir_avec_programme_par_defaut(const std::string& cible);

}  // namespace tolvex::plateforme
