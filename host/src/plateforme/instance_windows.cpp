#include "plateforme/instance_windows.hpp"

#include <cstdint>
#include <cwctype>
#include <string>
#include <thread>

#include "plateforme/texte_windows.hpp"

namespace fs = std::filesystem;

namespace tolvex::plateforme {

struct ProfilExclusif::Etat {
  IssueProfil issue = IssueProfil::premiere;
  HANDLE mutex = nullptr;  // possédé par la première copie tant qu'elle vit
  std::wstring marque;     // propriété posée sur sa fenêtre

  ~Etat() {
    if (mutex == nullptr) return;
    // Rendu avant d'être fermé : une copie qui attend le prend aussitôt.
    if (issue == IssueProfil::premiere) ReleaseMutex(mutex);
    CloseHandle(mutex);
  }
};

namespace {

// Empreinte du dossier, casse ignorée comme le fait le système de fichiers.
std::wstring empreinte_dossier(const fs::path& dossier) {
  std::uint64_t empreinte = 1469598103934665603ULL;  // FNV-1a 64 bits
  for (const wchar_t c : dossier.wstring()) {
    empreinte = (empreinte ^ static_cast<std::uint64_t>(std::towlower(c))) * 1099511628211ULL;
  }
  wchar_t hex[17];
  swprintf(hex, 17, L"%016llx", static_cast<unsigned long long>(empreinte));
  return hex;
}

struct Recherche {
  const std::wstring* marque;
  HWND trouvee = nullptr;
};

BOOL CALLBACK examiner(HWND fenetre, LPARAM donnees) {
  auto& recherche = *reinterpret_cast<Recherche*>(donnees);
  wchar_t classe[64];
  if (GetClassNameW(fenetre, classe, 64) > 0 && std::wstring_view(classe) == classe_fenetre &&
      GetPropW(fenetre, recherche.marque->c_str()) != nullptr) {
    recherche.trouvee = fenetre;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

ProfilExclusif::ProfilExclusif(std::unique_ptr<Etat> etat) : etat_(std::move(etat)) {}
ProfilExclusif::ProfilExclusif(ProfilExclusif&&) noexcept = default;
ProfilExclusif& ProfilExclusif::operator=(ProfilExclusif&&) noexcept = default;
ProfilExclusif::~ProfilExclusif() = default;

IssueProfil ProfilExclusif::issue() const {
  return etat_->issue;
}

UINT message_premier_plan() {
  static const UINT message = RegisterWindowMessageW(L"TolvexOrsenne-PremierPlan");
  return message;
}

void marquer_fenetre(const ProfilExclusif& profil, HWND fenetre) {
  SetPropW(fenetre, profil.etat().marque.c_str(), reinterpret_cast<HANDLE>(1));
}

std::expected<ProfilExclusif, std::string> ProfilExclusif::prendre(const fs::path& dossier,
                                                                   std::chrono::milliseconds delai) {
  std::error_code ec;
  fs::create_directories(dossier, ec);
  if (ec) return std::unexpected("Création du dossier des données impossible : " + ec.message());
  auto etat = std::make_unique<Etat>();
  const std::wstring empreinte = empreinte_dossier(fs::absolute(dossier, ec));
  etat->marque = L"TolvexOrsenneProfil-" + empreinte;
  // « Local\ » : un mutex par session d'utilisateur ; l'empreinte en fait un par profil.
  const std::wstring nom = L"Local\\TolvexOrsenne-" + empreinte;
  etat->mutex = CreateMutexW(nullptr, TRUE, nom.c_str());
  if (etat->mutex == nullptr) {
    return std::unexpected("Verrou du profil impossible : " + message_systeme(GetLastError()));
  }
  if (GetLastError() != ERROR_ALREADY_EXISTS) return ProfilExclusif(std::move(etat));

  const auto limite = std::chrono::steady_clock::now() + delai;
  for (;;) {
    // La copie qui tenait le mutex s'est arrêtée : celle-ci le prend.
    const DWORD attente = WaitForSingleObject(etat->mutex, 0);
    if (attente == WAIT_OBJECT_0 || attente == WAIT_ABANDONED) break;
    const auto reste =
        std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
    Recherche recherche{&etat->marque};
    EnumWindows(examiner, reinterpret_cast<LPARAM>(&recherche));
    if (recherche.trouvee != nullptr) {
      DWORD processus = 0;
      GetWindowThreadProcessId(recherche.trouvee, &processus);
      // Ce lancement vient de l'utilisateur : il cède son droit au premier plan à la fenêtre.
      AllowSetForegroundWindow(processus);
      DWORD_PTR reponse = 0;
      const bool montree =
          SendMessageTimeoutW(recherche.trouvee, message_premier_plan(), 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                              static_cast<UINT>(reste.count() > 0 ? reste.count() : 1), &reponse) != 0 &&
          reponse == 1;
      etat->issue = montree ? IssueProfil::relayee : IssueProfil::muette;
      break;
    }
    // Pas encore de fenêtre : la copie démarre, ou elle est bloquée avant de l'ouvrir.
    if (reste.count() <= 0) {
      etat->issue = IssueProfil::muette;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (etat->issue != IssueProfil::premiere) {
    CloseHandle(etat->mutex);
    etat->mutex = nullptr;
  }
  return ProfilExclusif(std::move(etat));
}

}  // namespace tolvex::plateforme
