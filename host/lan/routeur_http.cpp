#include "routeur_http.hpp"

#include <array>
#include <functional>

#include "gzip_http.hpp"
#include "mutations_wifi.hpp"
#include "sessions_wifi.hpp"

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
  Route route;
};

const std::array<EntreeRoute, 7>& routes() {
  static const std::array<EntreeRoute, 7> table{{
      {"GET", "/api/wifi/info", false,
       [](ContexteWifi& ctx, const Requete&, const JsonO&, std::string_view) { return route_info(ctx); }},
      {"GET", "/api/wifi/salt", false,
       [](ContexteWifi& ctx, const Requete& r, const JsonO&, std::string_view) {
         return route_salt(ctx, r);
       }},
      {"POST", "/api/wifi/rejoindre", true,
       [](ContexteWifi& ctx, const Requete&, const JsonO& corps, std::string_view pair) {
         return route_rejoindre(ctx, corps, pair);
       }},
      {"POST", "/api/wifi/login", true,
       [](ContexteWifi& ctx, const Requete&, const JsonO& corps, std::string_view pair) {
         return route_login(ctx, corps, pair);
       }},
      {"GET", "/api/wifi/snapshot", false,
       [](ContexteWifi& ctx, const Requete& r, const JsonO&, std::string_view) {
         return route_snapshot(ctx, r);
       }},
      {"POST", "/api/wifi/logout", false,
       [](ContexteWifi& ctx, const Requete& r, const JsonO&, std::string_view) {
         return route_logout(ctx, r);
       }},
      {"POST", "/api/wifi/mutate", true,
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

}  // namespace

bool prend_un_corps(const Requete& requete) {
  const EntreeRoute* e = route_de(requete);
  return e != nullptr && e->avec_corps;
}

Reponse router_requete(std::mutex& verrou, ContexteWifi& ctx, const ServiceStatique& statique,
                       const Requete& requete, std::string_view pair) {
  if (requete.methode == "OPTIONS") return reponse_texte(204, "");
  if (const EntreeRoute* e = route_de(requete)) {
    // Analyse hors du verrou : un gros corps ne fait attendre que son propre client.
    JsonO corps;
    if (e->avec_corps) {
      auto analyse = analyser_corps(requete.corps);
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
