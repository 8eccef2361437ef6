#include "plateforme/instance_windows.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "environnement_essai.hpp"

using tolvex::plateforme::IssueProfil;
using tolvex::plateforme::ProfilExclusif;
using namespace std::chrono_literals;

namespace {

// Une copie suivante vit sur un autre fil : le mutex appartient au fil qui l'a pris.
IssueProfil issue_depuis_un_autre_fil(const std::filesystem::path& dossier, std::chrono::milliseconds delai) {
  IssueProfil issue = IssueProfil::muette;
  std::atomic<bool> fini = false;
  std::thread copie([&] {
    const auto profil = ProfilExclusif::prendre(dossier, delai);
    EXPECT_TRUE(profil.has_value()) << profil.error();
    if (profil) issue = profil->issue();
    fini = true;
  });
  // Pendant l'attente, ce fil sert les messages envoyés à ses fenêtres.
  while (!fini) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    std::this_thread::sleep_for(5ms);
  }
  copie.join();
  return issue;
}

LRESULT CALLBACK procedure(HWND fenetre, UINT message, WPARAM w, LPARAM l) {
  if (message == tolvex::plateforme::message_premier_plan()) return 1;
  return DefWindowProcW(fenetre, message, w, l);
}

}  // namespace

// Sans fenêtre marquée, la seconde copie dit que la première ne répond pas ; avec, elle est
// relayée ; la première partie, le profil est libre. Un autre profil n'est jamais gêné.
TEST(ProfilExclusif, UneSeuleCopieParProfil) {
  const essai::DossierTemporaire racine;
  const auto dossier = racine.chemin() / "com.tolvex.orsenne";
  std::optional<ProfilExclusif> premiere = ProfilExclusif::prendre(dossier, 300ms).value();
  ASSERT_EQ(premiere->issue(), IssueProfil::premiere);
  EXPECT_EQ(issue_depuis_un_autre_fil(racine.chemin() / "autre", 300ms), IssueProfil::premiere);
  EXPECT_EQ(issue_depuis_un_autre_fil(dossier, 300ms), IssueProfil::muette);

  WNDCLASSEXW classe{};
  classe.cbSize = sizeof classe;
  classe.lpfnWndProc = procedure;
  classe.hInstance = GetModuleHandleW(nullptr);
  classe.lpszClassName = tolvex::plateforme::classe_fenetre;
  RegisterClassExW(&classe);
  const HWND fenetre = CreateWindowExW(0, tolvex::plateforme::classe_fenetre, L"essai", WS_OVERLAPPEDWINDOW,
                                       0, 0, 100, 100, nullptr, nullptr, classe.hInstance, nullptr);
  ASSERT_NE(fenetre, nullptr);
  tolvex::plateforme::marquer_fenetre(*premiere, fenetre);
  EXPECT_EQ(issue_depuis_un_autre_fil(dossier, 5s), IssueProfil::relayee);
  DestroyWindow(fenetre);

  premiere.reset();
  EXPECT_EQ(issue_depuis_un_autre_fil(dossier, 300ms), IssueProfil::premiere);
}
