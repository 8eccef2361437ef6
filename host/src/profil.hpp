// Dossier des données de l'application : données de la vue web, repère des données, verrou du
// profil. Il vit sous les données locales de l'utilisateur, au nom de l'identifiant de
// l'application (jamais au nom de l'exécutable, qu'on peut renommer).
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace tolvex {

std::expected<std::filesystem::path, std::string> dossier_profil(std::string_view identifiant_application);

}  // namespace tolvex
