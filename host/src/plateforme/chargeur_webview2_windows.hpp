// Chargeur du moteur WebView2 installé sur la machine (distribution « Evergreen »), sans la
// bibliothèque de chargement du SDK : la DLL cliente du moteur est trouvée par le registre et
// son point d'entrée appelé directement.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "plateforme/webview2_windows.hpp"

namespace tolvex::webview2 {

// Clé d'état du canal stable du moteur, sous HKLM (installation par machine) puis HKCU (par
// utilisateur), dans la vue 32 bits du registre où l'installateur de Microsoft l'écrit.
inline constexpr const wchar_t* cle_etat_client =
    L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

struct MoteurInstalle {
  std::filesystem::path dll;  // ...\<version>\EBWebView\x64\EmbeddedBrowserWebView.dll
  std::wstring version;
};

// Premier moteur dont la DLL cliente existe : par machine, puis par utilisateur.
std::optional<MoteurInstalle> trouver_moteur();

// Charge la DLL du moteur et lui demande un environnement dont les données vivent dans
// `dossier_donnees` ; le gestionnaire est appelé plus tard, sur le fil de la fenêtre.
std::expected<void, std::string> creer_environnement(const MoteurInstalle& moteur,
                                                     const std::filesystem::path& dossier_donnees,
                                                     Interface<TableEnvironnementCree>* gestionnaire);

}  // namespace tolvex::webview2
