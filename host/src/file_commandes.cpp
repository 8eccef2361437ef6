#include "file_commandes.hpp"

#include "message_pont.hpp"

namespace tolvex {

FileCommandes::FileCommandes(const TableCommandes& table)
    : table_(table), fil_([this](std::stop_token arret) { travailler(arret); }) {}

void FileCommandes::soumettre(std::string message, Reponse reponse) {
  {
    std::lock_guard garde(verrou_);
    appels_.push_back({std::move(message), std::move(reponse)});
  }
  signal_.notify_one();
}

void FileCommandes::travailler(std::stop_token arret) {
  while (true) {
    Appel appel;
    {
      std::unique_lock garde(verrou_);
      if (!signal_.wait(garde, arret, [this] { return !appels_.empty(); })) return;
      appel = std::move(appels_.front());
      appels_.pop_front();
    }
    appel.reponse(traiter_message_pont(table_, appel.message));
  }
}

}  // namespace tolvex
