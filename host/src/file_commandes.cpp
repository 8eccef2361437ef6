/*
 * Runs bridge messages on a single worker thread in submission order. soumettre enqueues a call
 * under the mutex and wakes the worker, which handles each call outside the lock.
 */
#include "file_commandes.hpp"

#include "message_pont.hpp"

namespace tolvex {

FileCommandes::FileCommandes(const TableCommandes& table) : table_(table), fil_([this] { travailler(); }) {}

FileCommandes::~FileCommandes() {
  {
    std::lock_guard garde(verrou_);
    arret_ = true;
  }
  signal_.notify_one();
  fil_.join();
}

void FileCommandes::soumettre(std::string message, Reponse reponse) {
  {
    std::lock_guard garde(verrou_);
    appels_.push_back({std::move(message), std::move(reponse)});
  }
  signal_.notify_one();
}

void FileCommandes::travailler() {
  while (true) {
    Appel appel;
    {
      std::unique_lock garde(verrou_);
      signal_.wait(garde, [this] { return arret_ || !appels_.empty(); });
      // Stopping takes priority over pending calls: calls still queued are dropped and their reply
      // is never invoked.
      if (arret_) return;
      appel = std::move(appels_.front());
      appels_.pop_front();
    }
    appel.reponse(traiter_message_pont(table_, appel.message));
  }
}

}  // namespace tolvex
