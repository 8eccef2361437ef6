#include "plateforme/chargeur_webview2_windows.hpp"

#include "plateforme/texte_windows.hpp"

namespace tolvex::webview2 {

using plateforme::message_systeme;

namespace {

// Point d'entrée exporté par la DLL cliente : vérification d'une instance en cours, type de
// moteur (0 : installé), dossier des données, options (aucune), gestionnaire de fin.
using CreerEnvironnement = HRESULT(STDMETHODCALLTYPE*)(bool, int, PCWSTR, IUnknown*,
                                                       Interface<TableEnvironnementCree>*);
constexpr int moteur_installe = 0;

std::optional<std::wstring> lire_chemin(HKEY racine) {
  wchar_t valeur[MAX_PATH * 2] = {};
  DWORD taille = sizeof valeur - sizeof(wchar_t);
  if (RegGetValueW(racine, cle_etat_client, L"EBWebView", RRF_RT_REG_SZ | RRF_SUBKEY_WOW6432KEY, nullptr,
                   valeur, &taille) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(valeur);
}

}  // namespace

std::optional<MoteurInstalle> trouver_moteur() {
  for (const HKEY racine : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    auto chemin = lire_chemin(racine);
    if (!chemin || chemin->empty()) continue;
    // La valeur désigne le dossier de la version installée ; son dernier élément est la version.
    while (!chemin->empty() && (chemin->back() == L'\\' || chemin->back() == L'/')) chemin->pop_back();
    const std::filesystem::path dossier(*chemin);
    const auto dll = dossier / L"EBWebView" / L"x64" / L"EmbeddedBrowserWebView.dll";
    std::error_code ec;
    if (std::filesystem::is_regular_file(dll, ec)) return MoteurInstalle{dll, dossier.filename().wstring()};
  }
  return std::nullopt;
}

std::expected<void, std::string> creer_environnement(const MoteurInstalle& moteur,
                                                     const std::filesystem::path& dossier_donnees,
                                                     Interface<TableEnvironnementCree>* gestionnaire) {
  // Recherche des dépendances dans le dossier de la DLL seulement, jamais dans le dossier courant.
  const HMODULE module = LoadLibraryExW(moteur.dll.c_str(), nullptr,
                                        LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module == nullptr) {
    return std::unexpected("Chargement du moteur WebView2 impossible : " + message_systeme(GetLastError()));
  }
  // Passage par void* : FARPROC n'a pas la signature du point d'entrée.
  const auto creer = reinterpret_cast<CreerEnvironnement>(
      reinterpret_cast<void*>(GetProcAddress(module, "CreateWebViewEnvironmentWithOptionsInternal")));
  if (creer == nullptr) {
    return std::unexpected(std::string("Moteur WebView2 incompatible : point d'entrée absent"));
  }
  // La DLL reste chargée pour la vie du processus : le moteur y rappelle jusqu'à la fin.
  const HRESULT r = creer(true, moteur_installe, dossier_donnees.c_str(), nullptr, gestionnaire);
  if (FAILED(r)) {
    return std::unexpected("Création de l'environnement WebView2 impossible : " +
                           message_systeme(static_cast<DWORD>(r)));
  }
  return {};
}

}  // namespace tolvex::webview2
