/*
 * Runs `travail` on a POSIX thread whose stack size is set through thread attributes, and blocks
 * until that thread ends. Errors are the text of the `pthread` error code.
 */
#include "plateforme/fil_pile.hpp"

#include <pthread.h>

#include <system_error>

namespace tolvex::plateforme {

namespace {

void* lancer(void* travail) {
  (*static_cast<const std::function<void()>*>(travail))();
  return nullptr;
}

}  // namespace

std::expected<void, std::string> executer_sur_fil(std::size_t taille_pile,
                                                  const std::function<void()>& travail) {
  pthread_attr_t attributs;
  if (const int e = pthread_attr_init(&attributs); e != 0) {
    return std::unexpected(std::generic_category().message(e));
  }
  pthread_t fil;
  int erreur = pthread_attr_setstacksize(&attributs, taille_pile);
  if (erreur == 0) {
    // `travail` is passed by address; it stays valid because `pthread_join` waits before
    // returning. The `const_cast` only fits the `void*` parameter.
    erreur = pthread_create(&fil, &attributs, lancer, const_cast<std::function<void()>*>(&travail));
  }
  // Destroyed on both paths; destroying attributes does not affect a thread already created with
  // them.
  pthread_attr_destroy(&attributs);
  if (erreur != 0) return std::unexpected(std::generic_category().message(erreur));
  pthread_join(fil, nullptr);
  return {};
}

}  // namespace tolvex::plateforme
