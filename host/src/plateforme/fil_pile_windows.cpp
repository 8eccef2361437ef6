#include <process.h>
#include <windows.h>

#include "plateforme/fil_pile.hpp"
#include "plateforme/texte_windows.hpp"

namespace tolvex::plateforme {

namespace {

unsigned __stdcall lancer(void* travail) {
  (*static_cast<const std::function<void()>*>(travail))();
  return 0;
}

}  // namespace

std::expected<void, std::string> executer_sur_fil(std::size_t taille_pile,
                                                  const std::function<void()>& travail) {
  // _beginthreadex plutôt que CreateThread : le fil utilise la bibliothèque C. La taille est
  // réservée (et non engagée) d'emblée.
  const auto fil = _beginthreadex(nullptr, static_cast<unsigned>(taille_pile), lancer,
                                  const_cast<std::function<void()>*>(&travail),
                                  STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (fil == 0) return std::unexpected(message_systeme(GetLastError()));
  const HANDLE poignee = reinterpret_cast<HANDLE>(fil);
  WaitForSingleObject(poignee, INFINITE);
  CloseHandle(poignee);
  return {};
}

}  // namespace tolvex::plateforme
