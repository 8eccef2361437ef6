// Dossiers de l'utilisateur, selon le système.
#pragma once

#include <filesystem>
#include <optional>

namespace tolvex::plateforme {

// Dossier de base des fichiers enregistrés : les Documents de l'utilisateur, sinon les données
// locales, sinon le dossier temporaire.
std::filesystem::path dossier_documents();

// Dossier des données locales de l'application (LOCALAPPDATA sous Windows, XDG data home sous
// Linux) ; absent quand l'environnement ne permet pas de le trouver.
std::optional<std::filesystem::path> dossier_donnees_locales();

}  // namespace tolvex::plateforme
