// Réponse HTTP du serveur local : la ligne d'état, les en-têtes fixes (dont ceux de protection)
// et ceux qu'une route ajoute (négociation du snapshot).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json_wifi.hpp"

namespace tolvex::lan {

inline constexpr std::string_view type_json = "application/json; charset=utf-8";
inline constexpr std::string_view type_texte = "text/plain";

struct Reponse {
  Reponse(int s = 200, std::string t = {}, std::string c = {})
      : statut(s), type(std::move(t)), corps(std::move(c)) {}

  int statut = 200;
  std::string type;
  std::string corps;
  std::vector<std::pair<std::string, std::string>> en_tetes;
  // Corps long à assembler : le routeur l'appelle après avoir rendu le verrou.
  std::function<std::string()> corps_hors_verrou;
};

// Sur toute réponse, chacun précédé de CR LF.
inline constexpr std::string_view en_tetes_protection =
    "\r\nContent-Security-Policy: frame-ancestors 'none'\r\nX-Frame-Options: DENY"
    "\r\nX-Content-Type-Options: nosniff\r\nReferrer-Policy: no-referrer";

std::string_view raison(int statut);

// Ligne d'état et en-têtes, ligne vide comprise ; le corps part à la suite (sauf pour HEAD,
// qui annonce le même Content-Length). Une 304 n'a ni type ni longueur.
std::string entete_reponse(const Reponse& reponse);

Reponse reponse_json(int statut, const JsonO& objet);
// Corps d'erreur de l'API : { ok: false, erreur }.
Reponse reponse_erreur(int statut, std::string_view message);
Reponse reponse_texte(int statut, std::string texte);

}  // namespace tolvex::lan
