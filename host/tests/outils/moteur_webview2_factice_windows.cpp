// Moteur WebView2 factice pour l'essai du chargeur : exporte le même point d'entrée que la DLL
// cliente du vrai moteur, note ce qu'il reçoit dans le fichier nommé par TOLVEX_TRACE_MOTEUR et
// rappelle le gestionnaire avec E_NOTIMPL (aucun environnement réel).
#include <windows.h>

#include <fstream>

#include "plateforme/texte_windows.hpp"
#include "plateforme/webview2_windows.hpp"

namespace wv = tolvex::webview2;

extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE
    CreateWebViewEnvironmentWithOptionsInternal(bool verifier_instance, int type_moteur,
                                                PCWSTR dossier_donnees, IUnknown* options,
                                                wv::Interface<wv::TableEnvironnementCree>* gestionnaire) {
  wchar_t trace[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"TOLVEX_TRACE_MOTEUR", trace, MAX_PATH) == 0) return E_FAIL;
  {
    std::ofstream f(trace, std::ios::binary);
    f << verifier_instance << '\n'
      << type_moteur << '\n'
      << (dossier_donnees ? tolvex::plateforme::vers_utf8(dossier_donnees) : "(nul)") << '\n'
      << (options == nullptr ? "sans options" : "options") << '\n';
  }
  if (gestionnaire == nullptr) return E_POINTER;
  gestionnaire->table->Invoke(gestionnaire, E_NOTIMPL, nullptr);
  return S_OK;
}
