// Une connexion, une requête : lecture bornée dans le temps et en mémoire, réponse, fermeture.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "plateforme/reseau.hpp"
#include "reponse_http.hpp"
#include "requete_http.hpp"

namespace tolvex::lan {

// Délai de toute la requête (en-tête et corps), puis de chaque envoi de la réponse.
inline constexpr std::chrono::milliseconds delai_connexion{5000};

// Octets de corps que l'ensemble des connexions peut tenir en mémoire à la fois, réservés à la
// longueur annoncée. Une adresse n'en tient qu'une part : quelques connexions qui annoncent
// 4 Mio sans rien envoyer ne privent pas les autres collaborateurs de leurs écritures.
class BudgetCorps {
 public:
  BudgetCorps(std::size_t total, std::size_t par_pair) : reste_(total), par_pair_(par_pair) {}
  bool prendre(const std::string& pair, std::size_t n);
  void rendre(const std::string& pair, std::size_t n);

 private:
  std::mutex verrou_;
  std::size_t reste_;
  const std::size_t par_pair_;
  std::unordered_map<std::string, std::size_t> tenus_;  // par adresse, sans les zéros
};

struct ServiceConnexion {
  // Vrai quand la route lit un corps ; sinon il n'est ni attendu ni gardé.
  std::function<bool(const Requete&)> prend_corps;
  std::function<Reponse(const Requete&)> repondre;
  BudgetCorps* budget = nullptr;
  std::chrono::milliseconds delai = delai_connexion;
  std::string pair;  // adresse du pair, clé de sa part du budget
};

void traiter_connexion(plateforme::Prise& prise, const ServiceConnexion& service);

// Une exception au bord d'un fil de connexion : une ligne au journal, la première fois seulement
// (un voisin ne doit pas pouvoir remplir le journal).
void signaler_exception(const char* quoi);

}  // namespace tolvex::lan
