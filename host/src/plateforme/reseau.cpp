// Propriété d'une prise, commune aux systèmes ; la fermeture elle-même est propre à chacun.
#include <utility>

#include "plateforme/reseau.hpp"

namespace tolvex::plateforme {

Prise::Prise(Prise&& autre) noexcept : poignee_(std::exchange(autre.poignee_, invalide)) {}

Prise& Prise::operator=(Prise&& autre) noexcept {
  if (this != &autre) {
    fermer();
    poignee_ = std::exchange(autre.poignee_, invalide);
  }
  return *this;
}

Prise::~Prise() {
  fermer();
}

}  // namespace tolvex::plateforme
