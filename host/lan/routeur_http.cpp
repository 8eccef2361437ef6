#include "routeur_http.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>

#include "gzip_http.hpp"
#include "mutations_wifi.hpp"
#include "plateforme/reseau.hpp"
#include "sessions_wifi.hpp"
#include "texte_utf8.hpp"

namespace tolvex::lan {

namespace {

Reponse route_info(ContexteWifi& ctx) {
  JsonO r = JsonO::object();
  r["mode_principal"] = true;
  r["app_nom"] = ctx.etat.app_nom;
  r["app_version"] = ctx.etat.app_version;
  r["structure_nom"] = texte_ou(ctx.etat.structure, "nomOrganisme", "Mon Entreprise");
  r["revision"] = ctx.etat.revision;
  return reponse_json(200, r);
}

Reponse route_snapshot(ContexteWifi& ctx, const Requete& requete) {
  auto session = verifier_session(ctx, requete.jeton);
  if (!session) return session.error();
  auto servi = ctx.etat.snapshot_servi();
  std::string compte = serialiser(vue_publique(session->compte));
  Reponse r{200, std::string(type_json)};
  bool gzip = false;
  // Sans en-tête de négociation, la réponse reste exactement celle d'avant : ni étiquette ni
  // compression.
  if (!requete.accept_encoding.empty() || !requete.if_none_match.empty()) {
    auto etiquette = servi->etiquette(compte);
    const bool inchange = etiquette_correspond(requete.if_none_match, etiquette);
    r.en_tetes.emplace_back("ETag", std::move(etiquette));
    r.en_tetes.emplace_back("Vary", "Accept-Encoding");
    if (inchange) {
      r.statut = 304;
      return r;
    }
    gzip = accepte_gzip(requete.accept_encoding);
    if (gzip) r.en_tetes.emplace_back("Content-Encoding", "gzip");
  }
  r.corps_hors_verrou = [servi = std::move(servi), compte = std::move(compte), gzip] {
    return gzip ? servi->gzip(compte) : servi->en_clair(compte);
  };
  return r;
}

using Route =
    std::function<Reponse(ContexteWifi&, const Requete&, const JsonO& corps, std::string_view pair)>;

struct EntreeRoute {
  std::string_view methode;
  std::string_view chemin;
  bool avec_corps;  // analysé avant de prendre le verrou
  int profondeur;   // du corps ; au-delà, 400
  Route route;
};

const std::array<EntreeRoute, 7>& routes() {
  static const std::array<EntreeRoute, 7> table{{
      {"GET", "/api/wifi/info", false, profondeur_json_max,
       [](ContexteWifi& ctx, const Requete&, const JsonO&, std::string_view) { return route_info(ctx); }},
      {"GET", "/api/wifi/salt", false, profondeur_json_max,
       [](ContexteWifi& ctx, const Requete& r, const JsonO&, std::string_view pair) {
         return route_salt(ctx, r, pair);
       }},
      {"POST", "/api/wifi/rejoindre", true, profondeur_json_max,
       [](ContexteWifi& ctx, const Requete&, const JsonO& corps, std::string_view pair) {
         return route_rejoindre(ctx, corps, pair);
       }},
      {"POST", "/api/wifi/login", true, profondeur_json_max,
       [](ContexteWifi& ctx, const Requete&, const JsonO& corps, std::string_view pair) {
         return route_login(ctx, corps, pair);
       }},
      {"GET", "/api/wifi/snapshot", false, profondeur_json_max,
       [](ContexteWifi& ctx, const Requete& r, const JsonO&, std::string_view) {
         return route_snapshot(ctx, r);
       }},
      {"POST", "/api/wifi/logout", false, profondeur_json_max,
       [](ContexteWifi& ctx, const Requete& r, const JsonO&, std::string_view) {
         return route_logout(ctx, r);
       }},
      {"POST", "/api/wifi/mutate", true,
       // L'enregistrement est un niveau sous le corps.
       profondeur_enregistrement_max + 1,
       [](ContexteWifi& ctx, const Requete& r, const JsonO& corps, std::string_view) {
         return route_mutate(ctx, r, corps);
       }},
  }};
  return table;
}

const EntreeRoute* route_de(const Requete& requete) {
  for (const auto& e : routes()) {
    if (e.methode == requete.methode && e.chemin == requete.chemin) return &e;
  }
  return nullptr;
}

// ":" suivi de 1 à 5 chiffres.
bool suffixe_port(std::string_view s) {
  return s.size() >= 2 && s.size() <= 6 && s.front() == ':' &&
         std::all_of(s.begin() + 1, s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Type de média sans ses paramètres (« application/json; charset=utf-8 »).
bool type_json_annonce(std::string_view type) {
  return en_minuscules(rogner(type.substr(0, type.find(';')))) == "application/json";
}

}  // namespace

bool hote_admis(std::string_view hote, std::string_view machine) {
  if (hote.empty()) return true;  // HTTP/1.0 sans Host : aucun navigateur n'envoie cela
  std::string h = en_minuscules(hote);
  if (h.starts_with('[')) {  // IPv6 littérale, port facultatif
    const auto fin = h.find(']');
    if (fin == std::string::npos || fin == 1) return false;
    const std::string_view reste = std::string_view(h).substr(fin + 1);
    if (!reste.empty() && !suffixe_port(reste)) return false;
    return std::all_of(h.begin() + 1, h.begin() + static_cast<std::ptrdiff_t>(fin), [](char c) {
      return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
    });
  }
  if (const auto dp = h.rfind(':'); dp != std::string::npos) {
    if (!suffixe_port(std::string_view(h).substr(dp))) return false;
    h.resize(dp);
  }
  if (h.ends_with('.')) h.pop_back();
  if (h.empty() || !std::all_of(h.begin(), h.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
      })) {
    return false;
  }
  // Adresse littérale (un nom ne finit jamais par un libellé tout en chiffres), localhost, nom
  // d'un seul libellé, nom de la machine : aucun de ces noms ne peut être revendiqué par un site.
  const bool chiffres =
      std::all_of(h.begin(), h.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
  if (chiffres || h == "localhost" || h.find('.') == std::string::npos) return true;
  if (!machine.empty() && h == en_minuscules(machine)) return true;
  for (const std::string_view suffixe : {".local", ".lan", ".home.arpa", ".internal"}) {
    if (h.size() > suffixe.size() && h.ends_with(suffixe)) return true;
  }
  return false;
}

bool prend_un_corps(const Requete& requete) {
  const EntreeRoute* e = route_de(requete);
  return e != nullptr && e->avec_corps;
}

Reponse router_requete(std::mutex& verrou, ContexteWifi& ctx, const ServiceStatique& statique,
                       const Requete& requete, std::string_view pair) {
  // Un nom public qui pointerait ici (rebinding) ferait d'une page quelconque une page du serveur.
  static const std::string machine = plateforme::nom_machine();
  if (!hote_admis(requete.hote, machine))
    return reponse_erreur(421, "Nom d'hôte refusé par l'appareil maître.");
  if (requete.methode == "OPTIONS") return reponse_texte(204, "");
  if (const EntreeRoute* e = route_de(requete)) {
    // Un formulaire ou un texte d'une autre page n'atteint pas l'API : seul un envoi JSON, qui
    // exige d'un autre site une pré-vérification que le serveur refuse, est lu. Avant tout
    // comptage d'échecs.
    if (requete.methode == "POST" && !type_json_annonce(requete.type_contenu)) {
      return reponse_erreur(415, "Type de contenu attendu : application/json.");
    }
    // Analyse hors du verrou : un gros corps ne fait attendre que son propre client.
    JsonO corps;
    if (e->avec_corps) {
      auto analyse = analyser_corps(requete.corps, e->profondeur);
      if (!analyse) return reponse_erreur(400, "Requête trop volumineuse ou trop imbriquée.");
      corps = std::move(*analyse);
    }
    Reponse r;
    {
      const std::lock_guard garde(verrou);
      r = e->route(ctx, requete, corps, pair);
    }
    if (r.corps_hors_verrou) {
      r.corps = r.corps_hors_verrou();
      r.corps_hors_verrou = nullptr;
    }
    return r;
  }
  if (requete.methode == "GET" || requete.methode == "HEAD") return statique.repondre(requete.chemin);
  return reponse_texte(405, "Method Not Allowed");
}

}  // namespace tolvex::lan
