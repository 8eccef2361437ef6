/*
 * Builds HTTP responses. raison maps a status code to its reason phrase, entete_reponse writes the
 * status line and headers for a Reponse, and the three helpers fill a Reponse with a JSON or
 * plain-text body.
 */
#include "reponse_http.hpp"

namespace tolvex::lan {

std::string_view raison(int statut) {
  switch (statut) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 409:
      return "Conflict";
    case 413:
      return "Content Too Large";
    case 415:
      return "Unsupported Media Type";
    case 421:
      return "Misdirected Request";
    case 429:
      return "Too Many Requests";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    // An unlisted code keeps its number on the status line but takes this phrase, so 418 goes out
    // as 418 Internal Server Error.
    default:
      return "Internal Server Error";
  }
}

std::string entete_reponse(const Reponse& reponse) {
  std::string r;
  // Only a capacity hint; longer headers still grow the string.
  r.reserve(320);
  r += "HTTP/1.1 ";
  r += std::to_string(reponse.statut);
  r += ' ';
  r += raison(reponse.statut);
  if (reponse.statut != 304) {
    r += "\r\nContent-Type: ";
    r += reponse.type;
    r += "\r\nContent-Length: ";
    r += std::to_string(reponse.corps.size());
  }
  r += "\r\nCache-Control: no-store\r\nConnection: close";
  // Aucune page d'un autre site ne doit encadrer l'interface, deviner un type ni recevoir l'adresse.
  r += en_tetes_protection;
  // Route headers come after the fixed ones, in the order the route added them.
  for (const auto& [nom, valeur] : reponse.en_tetes) {
    r += "\r\n";
    r += nom;
    r += ": ";
    r += valeur;
  }
  r += "\r\n\r\n";
  return r;
}

Reponse reponse_json(int statut, const JsonO& objet) {
  return {statut, std::string(type_json), serialiser(objet)};
}

Reponse reponse_erreur(int statut, std::string_view message) {
  JsonO corps = JsonO::object();
  corps["ok"] = false;
  corps["erreur"] = message;
  return reponse_json(statut, corps);
}

Reponse reponse_texte(int statut, std::string texte) {
  return {statut, std::string(type_texte), std::move(texte)};
}

}  // namespace tolvex::lan
