// Chargeur du moteur WebView2 contre un moteur factice (DLL construite ici) inscrit dans le
// registre du préfixe Wine des essais.
#include "plateforme/chargeur_webview2_windows.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "environnement_essai.hpp"
#include "plateforme/rappel_com_windows.hpp"
#include "plateforme/texte_windows.hpp"

namespace fs = std::filesystem;
namespace wv = tolvex::webview2;

namespace {

// Valeur EBWebView posée (ou retirée) le temps d'un test, puis rendue telle qu'elle était : sur
// une vraie machine, un moteur installé n'est pas dérangé.
class EtatClient {
 public:
  // Saves the current EBWebView value in the 32-bit view of the key, then sets it to `dossier`, or
  // deletes it when `dossier` is nullopt.
  EtatClient(HKEY racine, const std::optional<fs::path>& dossier) : racine_(racine) {
    wchar_t valeur[1024] = {};
    // The size is given in bytes and kept one wchar_t short of the buffer, which leaves room for a
    // terminating null.
    DWORD taille = sizeof valeur - sizeof(wchar_t);
    if (RegGetValueW(racine_, wv::cle_etat_client, L"EBWebView", RRF_RT_REG_SZ | RRF_SUBKEY_WOW6432KEY,
                     nullptr, valeur, &taille) == ERROR_SUCCESS) {
      // Only a successful read is remembered; a value that was absent before stays absent
      // afterwards, because ancienne_ is then nullopt.
      ancienne_ = valeur;
    }
    ecrire(dossier ? std::optional<std::wstring>(dossier->wstring()) : std::nullopt);
  }
  // Restoring in the destructor puts the registry back even when an ASSERT ends the test early.
  ~EtatClient() { ecrire(ancienne_); }
  // A copy would restore the old value twice.
  EtatClient(const EtatClient&) = delete;
  EtatClient& operator=(const EtatClient&) = delete;

 private:
  void ecrire(const std::optional<std::wstring>& valeur) const {
    HKEY cle = nullptr;
    // KEY_WOW64_32KEY targets the same 32-bit view the constructor reads with
    // RRF_SUBKEY_WOW6432KEY; if the key can't be opened, the change is skipped without error.
    if (RegCreateKeyExW(racine_, wv::cle_etat_client, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr,
                        &cle, nullptr) != ERROR_SUCCESS) {
      return;
    }
    if (valeur) {
      // The size counts the terminating null, as REG_SZ expects.
      RegSetValueExW(cle, L"EBWebView", 0, REG_SZ, reinterpret_cast<const BYTE*>(valeur->c_str()),
                     static_cast<DWORD>((valeur->size() + 1) * sizeof(wchar_t)));
    } else {
      RegDeleteValueW(cle, L"EBWebView");
    }
    RegCloseKey(cle);
  }

  HKEY racine_;
  std::optional<std::wstring> ancienne_;
};

// The folder of the running test executable, where the fake engine DLL is looked for.
fs::path dossier_des_essais() {
  wchar_t chemin[MAX_PATH];
  GetModuleFileNameW(nullptr, chemin, MAX_PATH);
  return fs::path(chemin).parent_path();
}

// Installe le moteur factice sous <base>/<version>/EBWebView/x64/ comme le fait l'installateur.
fs::path installer_moteur(const fs::path& base, const std::wstring& version) {
  const fs::path dossier = base / version;
  fs::create_directories(dossier / L"EBWebView" / L"x64");
  fs::copy_file(dossier_des_essais() / "moteur_webview2_factice.dll",
                dossier / L"EBWebView" / L"x64" / L"EmbeddedBrowserWebView.dll");
  return dossier;
}

}  // namespace

TEST(ChargeurWebView2, MoteurTrouveParMachinePuisParUtilisateur) {
  const essai::DossierTemporaire base;
  // Two different version folders let the returned version show which root was chosen.
  const fs::path machine = installer_moteur(base.chemin() / L"machine", L"120.0.2210.91");
  const fs::path utilisateur = installer_moteur(base.chemin() / L"utilisateur", L"121.0.2277.83");
  // A version folder without the DLL, so a registered but incomplete machine install must be
  // passed over.
  const fs::path sans_dll = base.chemin() / L"vide" / L"119.0.1.1";
  fs::create_directories(sans_dll);

  struct Cas {
    const char* nom;
    std::optional<fs::path> par_machine;
    std::optional<fs::path> par_utilisateur;
    std::optional<fs::path> attendu;
  };
  // Each case sets both registry values; the EtatClient destructors restore them before the next
  // case.
  for (const auto& [nom, par_machine, par_utilisateur, attendu] : {
           Cas{"aucun moteur", std::nullopt, std::nullopt, std::nullopt},
           Cas{"par utilisateur", std::nullopt, utilisateur, utilisateur},
           Cas{"par machine", machine, std::nullopt, machine},
           Cas{"les deux : la machine d'abord", machine, utilisateur, machine},
           Cas{"dll absente côté machine", sans_dll, utilisateur, utilisateur},
           Cas{"barre finale", fs::path(machine.wstring() + L"\\"), std::nullopt, machine},
       }) {
    const EtatClient hklm(HKEY_LOCAL_MACHINE, par_machine);
    const EtatClient hkcu(HKEY_CURRENT_USER, par_utilisateur);
    const auto moteur = wv::trouver_moteur();
    ASSERT_EQ(moteur.has_value(), attendu.has_value()) << nom;
    if (!attendu) continue;
    EXPECT_EQ(moteur->dll, *attendu / L"EBWebView" / L"x64" / L"EmbeddedBrowserWebView.dll") << nom;
    EXPECT_EQ(moteur->version, attendu->filename().wstring()) << nom;
  }
}

TEST(ChargeurWebView2, LePointDEntreeRecoitLeDossierDesDonneesEtRappelle) {
  const essai::DossierTemporaire base;
  const fs::path dossier = installer_moteur(base.chemin(), L"120.0.2210.91");
  // The machine value is removed, so the per-user install is the one found.
  const EtatClient hklm(HKEY_LOCAL_MACHINE, std::nullopt);
  const EtatClient hkcu(HKEY_CURRENT_USER, dossier);
  const auto trace = base.chemin() / "trace.txt";
  // The trace path is passed through TOLVEX_TRACE_MOTEUR; the lines read back below come from the
  // fake engine.
  const essai::VariableEnvironnement variable("TOLVEX_TRACE_MOTEUR",
                                              tolvex::plateforme::vers_utf8(trace.wstring()));

  const auto moteur = wv::trouver_moteur();
  ASSERT_TRUE(moteur.has_value());
  std::optional<HRESULT> recu;
  // The callback records the HRESULT the engine reports and expects a null environment.
  auto* gestionnaire = wv::Rappel<HRESULT, wv::Environnement*>::creer(wv::iid_environnement_cree,
                                                                      [&](HRESULT r, wv::Environnement* env) {
                                                                        recu = r;
                                                                        EXPECT_EQ(env, nullptr);
                                                                        return S_OK;
                                                                      });
  // A non-ASCII folder name checks that the data path reaches the engine intact as UTF-8.
  const fs::path donnees = base.chemin() / L"Données é" / L"com.tolvex.orsenne";
  const auto cree = wv::creer_environnement(*moteur, donnees, gestionnaire);
  // Released right after the call; the check on recu below requires that the callback has already
  // run.
  wv::Rappel<HRESULT, wv::Environnement*>::liberer(gestionnaire);
  ASSERT_TRUE(cree.has_value()) << cree.error();
  EXPECT_EQ(recu, E_NOTIMPL);

  std::istringstream lignes(essai::lire_fichier(trace));
  std::vector<std::string> l;
  for (std::string x; std::getline(lignes, x);) l.push_back(x);
  const auto u8 = donnees.u8string();
  // Expected trace: "1" and "0" as the fake writes them, then the data folder in UTF-8, then "sans
  // options".
  EXPECT_EQ(l, (std::vector<std::string>{"1", "0", std::string(u8.begin(), u8.end()), "sans options"}));
}
