// Une connexion, une requête : lecture bornée dans le temps et en mémoire, réponse, fermeture.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>

#include "plateforme/reseau.hpp"
#include "reponse_http.hpp"
#include "requete_http.hpp"

namespace tolvex::lan {

// Délai de toute la requête (en-tête et corps), puis de chaque envoi de la réponse.
inline constexpr std::chrono::milliseconds delai_connexion{5000};

// Octets de corps que l'ensemble des connexions peut tenir en mémoire à la fois.
class BudgetCorps {
 public:
  explicit BudgetCorps(std::size_t total) : reste_(total) {}
  bool prendre(std::size_t n);
  void rendre(std::size_t n);

 private:
  std::mutex verrou_;
  std::size_t reste_;
};

struct ServiceConnexion {
  // Vrai quand la route lit un corps ; sinon il n'est ni attendu ni gardé.
  std::function<bool(const Requete&)> prend_corps;
  std::function<Reponse(const Requete&)> repondre;
  BudgetCorps* budget = nullptr;
  std::chrono::milliseconds delai = delai_connexion;
};

void traiter_connexion(plateforme::Prise& prise, const ServiceConnexion& service);

// Une exception au bord d'un fil de connexion : une ligne au journal, la première fois seulement
// (un voisin ne doit pas pouvoir remplir le journal).
void signaler_exception(const char* quoi);

}  // namespace tolvex::lan
