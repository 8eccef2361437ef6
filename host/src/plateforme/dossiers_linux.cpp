/*
 * Finds Linux user folders from environment variables, falling back step by step so that
 * dossier_documents always returns some path.
 */
#include "plateforme/dossiers.hpp"

#include <cstdlib>
#include <string_view>

namespace tolvex::plateforme {

namespace {

std::optional<std::filesystem::path> variable(const char* nom) {
  const char* v = std::getenv(nom);
  // An empty variable counts as unset, so XDG_DATA_HOME= falls through to HOME.
  if (v == nullptr || std::string_view(v).empty()) return std::nullopt;
  return std::filesystem::path(v);
}

}  // namespace

std::optional<std::filesystem::path> dossier_donnees_locales() {
  // A relative XDG_DATA_HOME is ignored, and HOME/.local/share is used instead.
  if (auto xdg = variable("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return xdg;
  if (auto maison = variable("HOME")) return *maison / ".local" / "share";
  return std::nullopt;
}

std::filesystem::path dossier_documents() {
  // A relative or missing XDG_DOCUMENTS_DIR gives HOME/Documents, whether or not that folder
  // exists.
  if (auto docs = variable("XDG_DOCUMENTS_DIR"); docs && docs->is_absolute()) return *docs;
  if (auto maison = variable("HOME")) return *maison / "Documents";
  if (auto donnees = dossier_donnees_locales()) return *donnees;
  std::error_code ec;
  auto tmp = std::filesystem::temp_directory_path(ec);
  // /tmp is used only when temp_directory_path reports an error.
  return ec ? std::filesystem::path("/tmp") : tmp;
}

}  // namespace tolvex::plateforme
