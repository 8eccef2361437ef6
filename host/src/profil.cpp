/*
 * Builds the profile folder path by joining the user's local data folder with the application
 * identifier, or returns an error message when that folder is unknown.
 */
#include "profil.hpp"

#include "plateforme/dossiers.hpp"

namespace tolvex {

std::expected<std::filesystem::path, std::string> dossier_profil(std::string_view identifiant_application) {
  const auto donnees = plateforme::dossier_donnees_locales();
  if (!donnees)
    return std::unexpected("Dossier des données locales introuvable (HOME ou LOCALAPPDATA absent)");
  return *donnees / identifiant_application;
}

}  // namespace tolvex
