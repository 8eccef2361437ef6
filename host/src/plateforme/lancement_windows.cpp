#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include "plateforme/lancement.hpp"
#include "plateforme/texte_windows.hpp"

namespace tolvex::plateforme {

std::expected<void, std::string> ouvrir_avec_programme_par_defaut(const std::string& cible) {
  // ShellExecuteEx confie le fichier ou l'adresse au programme associé : aucun interpréteur
  // de commandes ne lit jamais `cible`. COM est recommandé sur le fil appelant.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const std::wstring large = vers_large(cible);
  SHELLEXECUTEINFOW infos{};
  infos.cbSize = sizeof infos;
  infos.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  infos.lpVerb = L"open";
  infos.lpFile = large.c_str();
  infos.nShow = SW_SHOWNORMAL;
  const bool ouvert = ShellExecuteExW(&infos) != FALSE;
  const DWORD erreur = ouvert ? ERROR_SUCCESS : GetLastError();
  if (SUCCEEDED(com)) CoUninitialize();
  if (!ouvert) return std::unexpected(message_systeme(erreur));
  return {};
}

}  // namespace tolvex::plateforme
