// Réponse HTTP du serveur local : la ligne d'état et exactement cinq en-têtes.
#pragma once

#include <string>
#include <string_view>

#include "json_wifi.hpp"

namespace tolvex::lan {

inline constexpr std::string_view type_json = "application/json; charset=utf-8";
inline constexpr std::string_view type_texte = "text/plain";

struct Reponse {
  int statut = 200;
  std::string type;
  std::string corps;
};

std::string_view raison(int statut);

// Ligne d'état et en-têtes, ligne vide comprise ; le corps part à la suite (sauf pour HEAD,
// qui annonce le même Content-Length).
std::string entete_reponse(const Reponse& reponse);

Reponse reponse_json(int statut, const JsonO& objet);
// Corps d'erreur de l'API : { ok: false, erreur }.
Reponse reponse_erreur(int statut, std::string_view message);
Reponse reponse_texte(int statut, std::string texte);

}  // namespace tolvex::lan
