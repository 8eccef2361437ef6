#include <cstdlib>

#include "plateforme/dossiers.hpp"

namespace tolvex::plateforme {

namespace {

// Lecture en UTF-16 : un nom d'utilisateur accentué ne doit jamais passer par la page de code.
std::optional<std::filesystem::path> variable(const wchar_t* nom) {
  const wchar_t* v = _wgetenv(nom);
  if (v == nullptr || *v == L'\0') return std::nullopt;
  return std::filesystem::path(v);
}

}  // namespace

std::optional<std::filesystem::path> dossier_donnees_locales() {
  return variable(L"LOCALAPPDATA");
}

std::filesystem::path dossier_documents() {
  if (auto profil = variable(L"USERPROFILE")) return *profil / "Documents";
  if (auto donnees = dossier_donnees_locales()) return *donnees;
  std::error_code ec;
  auto tmp = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path(L"C:\\Windows\\Temp") : tmp;
}

}  // namespace tolvex::plateforme
