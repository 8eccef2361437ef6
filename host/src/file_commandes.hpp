// Exécution des commandes du pont hors du fil de la fenêtre : une commande lente ne fige jamais
// l'affichage. Un seul fil de travail traite les appels dans leur ordre d'arrivée.
#pragma once

#include <condition_variable>
#include <deque>
#include <expected>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "pont.hpp"

namespace tolvex {

class FileCommandes {
 public:
  // Reçoit le texte JSON du résultat ou le texte d'erreur ; appelée sur le fil de travail.
  using Reponse = std::move_only_function<void(std::expected<std::string, std::string>)>;

  explicit FileCommandes(const TableCommandes& table);
  // Termine l'appel en cours et abandonne ceux qui attendent encore.
  ~FileCommandes();
  FileCommandes(const FileCommandes&) = delete;
  FileCommandes& operator=(const FileCommandes&) = delete;

  void soumettre(std::string message, Reponse reponse);

 private:
  struct Appel {
    std::string message;
    Reponse reponse;
  };
  void travailler();

  const TableCommandes& table_;
  std::mutex verrou_;
  // Un drapeau sous le verrou plutôt qu'une attente sur stop_token : avec MinGW (GCC 12),
  // condition_variable_any ne se réveillait pas à la demande d'arrêt et la fermeture bloquait.
  std::condition_variable signal_;
  std::deque<Appel> appels_;
  bool arret_ = false;
  // Dernier membre : démarre quand tout le reste existe.
  std::thread fil_;
};

}  // namespace tolvex
