/*
 * Helpers for the LAN server tests. Raw HTTP requests are built as text and sent over loopback
 * sockets, and each reply is read until the peer stops sending, then split into status line,
 * headers and body. A gzip decoder and a fixed snapshot holding accounts of every role,
 * invitations, records and a tombstone support the ServeurEssai fixture. Its SetUp rebuilds the
 * runtime, picks a free port and starts the server with that snapshot, after which envoyer and
 * connecter talk to it.
 */
#include "lan_essai.hpp"

#include <zlib.h>

#include <array>

namespace essai {

std::string ReponseRecue::entete(std::string_view nom) const {
  for (const auto& l : entetes) {
    // The header name must match exactly, case included, and be followed directly by ':'; the
    // value is taken two characters further, assuming a single space. For example, nom
    // Content-Type applied to "Content-Type: text/html" gives text/html. An absent header yields
    // an empty string.
    if (l.size() > nom.size() && l.compare(0, nom.size(), nom) == 0 && l[nom.size()] == ':') {
      return l.substr(nom.size() + 2);
    }
  }
  return {};
}

// Opens a listener on port 0 so the system assigns a port, then reads that port number; any
// failure gives 0, which SetUp asserts against.
std::uint16_t port_libre() {
  auto ecoute = tolvex::plateforme::ouvrir_ecoute(0);
  if (!ecoute) return 0;
  return tolvex::plateforme::port_local(*ecoute).value_or(0);
}

// Returns nullopt when the connection fails; the result of the send is not checked, so a failed
// send only shows up as a missing reply.
std::optional<ReponseRecue> echanger(std::uint16_t port, std::string_view brut) {
  auto prise = tolvex::plateforme::connecter("127.0.0.1", port);
  if (!prise) return std::nullopt;
  tolvex::plateforme::envoyer_tout(*prise, brut);
  return lire_reponse(*prise);
}

// Binds the local end to source; on failure it returns a default Prise, which echanger_depuis
// detects through valide().
tolvex::plateforme::Prise connecter_depuis(std::string_view source, std::uint16_t port) {
  auto prise = tolvex::plateforme::connecter("127.0.0.1", port, source);
  return prise ? std::move(*prise) : tolvex::plateforme::Prise{};
}

std::optional<ReponseRecue> echanger_depuis(std::string_view source, std::uint16_t port,
                                            std::string_view brut) {
  auto prise = connecter_depuis(source, port);
  if (!prise.valide()) return std::nullopt;
  tolvex::plateforme::envoyer_tout(prise, brut);
  return lire_reponse(prise);
}

std::optional<ReponseRecue> lire_reponse(tolvex::plateforme::Prise& prise) {
  // The 20 s timeout stops a server that never closes the connection from hanging the test; the
  // loop ends on a close, an error or a timeout, since recevoir then returns n <= 0.
  tolvex::plateforme::regler_delais(prise, std::chrono::milliseconds(20000));
  std::string recu;
  char tampon[8192];
  for (;;) {
    const auto n = tolvex::plateforme::recevoir(prise, tampon);
    if (n <= 0) break;
    recu.append(tampon, static_cast<std::size_t>(n));
  }
  // A reply without the blank line that ends the headers yields nullopt.
  const auto fin = recu.find("\r\n\r\n");
  if (fin == std::string::npos) return std::nullopt;
  ReponseRecue r;
  std::string_view entete(recu.data(), fin);
  bool premiere = true;
  while (!entete.empty()) {
    const auto eol = entete.find("\r\n");
    const auto ligne = std::string(entete.substr(0, eol));
    if (premiere) {
      r.ligne_etat = ligne;
      // Characters 9 to 11 of the status line hold the code, for example 200 in "HTTP/1.1 200 OK";
      // std::stoi throws if they contain no digits.
      r.statut = std::stoi(ligne.substr(9, 3));
      premiere = false;
    } else {
      r.entetes.push_back(ligne);
    }
    if (eol == std::string_view::npos) break;
    entete.remove_prefix(eol + 2);
  }
  // The body is everything after the blank line; Content-Length is not consulted.
  r.corps = recu.substr(fin + 4);
  return r;
}

std::string requete(std::string_view methode, std::string_view cible, std::string_view corps,
                    std::string_view jeton) {
  // Content-Type is added only for POST and Content-Length only for a non-empty body; for example,
  // POST with body {} gives Content-Length: 2. An empty jeton leaves out Authorization.
  std::string r = std::string(methode) + " " + std::string(cible) + " HTTP/1.1\r\nHost: essai\r\n";
  if (!jeton.empty()) r += "Authorization: Bearer " + std::string(jeton) + "\r\n";
  if (methode == "POST") r += "Content-Type: application/json\r\n";
  if (!corps.empty()) r += "Content-Length: " + std::to_string(corps.size()) + "\r\n";
  r += "\r\n";
  r += corps;
  return r;
}

std::optional<std::string> decompresser_gzip(std::string_view gz) {
  z_stream z{};
  // In zlib, windowBits 16 + 15 means a gzip wrapper with the largest window.
  if (inflateInit2(&z, 16 + 15) != Z_OK) return std::nullopt;
  std::string sortie;
  std::array<char, 65536> tampon{};
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
  z.avail_in = static_cast<uInt>(gz.size());
  int etat = Z_OK;
  // Each pass appends whatever inflate produced into the buffer; the loop stops on Z_STREAM_END or
  // on any error, including a truncated input.
  while (etat == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(tampon.data());
    z.avail_out = static_cast<uInt>(tampon.size());
    etat = inflate(&z, Z_NO_FLUSH);
    sortie.append(tampon.data(), tampon.size() - z.avail_out);
  }
  // Tout le membre est lu, CRC et taille vérifiés par zlib, sans octet de trop.
  const bool complet = etat == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  if (!complet) return std::nullopt;
  return sortie;
}

// Two accounts, c-nouveau and c-gest, carry a password hash. The invitations differ in a single
// trait each: an earlier or later expire_le_ms, a cancelled status, an identifier in capitals with
// no expiry. The record sans-version has no version_enregistrement.
JsonO snapshot_essai() {
  auto compte = [](std::string id, std::string identifiant, std::string role, bool actif, bool premier,
                   bool mdp) {
    JsonO c = JsonO::object();
    c["id"] = id;
    c["identifiant"] = identifiant;
    c["nom_complet"] = "Nom " + id;
    c["role"] = role;
    c["actif"] = actif;
    c["sel_hex"] = "5e15e15e15e15e15e15e15e15e15e15e";
    c["pin_hash_hex"] = pin_hash;
    c["mot_de_passe_hash_hex"] = mdp ? mdp_hash : "";
    c["premier_acces"] = premier;
    return c;
  };
  JsonO s = JsonO::object();
  s["app_nom"] = "TOLVEX Orsenne";
  s["app_version"] = "1.0.1";
  s["identifiant_paquet"] = "com.tolvex.orsenne";
  s["structure"] = {{"nomOrganisme", "Agence Essai"}};
  s["comptes"] = JsonO::array({
      compte("c-prop", "proprietaire", "proprietaire", true, false, false),
      compte("c-nouveau", "collab.01", "gestionnaire", true, true, true),
      compte("c-gest", "gest", "gestionnaire", true, false, true),
      compte("c-oper", "oper", "operateur", true, false, false),
      compte("c-lect", "lect", "lecteur", true, false, false),
      compte("c-inactif", "inactif", "operateur", false, false, false),
  });
  s["invitations"] = JsonO::array({
      {{"code", "123456"},
       {"collaborateur_id", "c-nouveau"},
       {"identifiant", "collab.01"},
       {"expire_le_ms", 1'750'000'900'000ULL},
       {"statut", "active"}},
      {{"code", "222222"},
       {"collaborateur_id", "c-oper"},
       {"identifiant", "oper"},
       {"expire_le_ms", 1'749'000'000'000ULL},
       {"statut", "active"}},
      {{"code", "333333"}, {"collaborateur_id", "c-oper"}, {"statut", "annulee"}},
      {{"code", "444444"}, {"identifiant", "INACTIF"}, {"statut", "active"}},
  });
  s["tables"] = {{"demandes_visa", JsonO::array({{{"id", "r3"},
                                                  {"observations", "Trois"},
                                                  {"version_enregistrement", 3},
                                                  {"cree_le", "2025-01-01T00:00:00.000Z"}},
                                                 {{"id", "sans-version"}, {"observations", "Sans"}}})}};
  s["tombstones"] = JsonO::array({{{"table", "demandes_visa"},
                                   {"id", "mort"},
                                   {"deleted_at", "2025-01-01T00:00:00.000Z"},
                                   {"deleted_by", "proprietaire"}}});
  return s;
}

// The runtime is rebuilt before the port is picked, and the reply must report the port that was
// requested.
void ServeurEssai::SetUp() {
  redemarrer_runtime();
  port = port_libre();
  ASSERT_NE(port, 0);
  const auto etat = runtime->demarrer(port, tolvex::lan::serialiser(snapshot_essai()));
  ASSERT_TRUE(etat.has_value()) << etat.error();
  ASSERT_EQ(JsonO::parse(*etat)["port"], port);
}

// The old runtime is destroyed before the new one is built over the same data folder; ajuster lets
// derived fixtures change the options before construction.
void ServeurEssai::redemarrer_runtime() {
  runtime.reset();
  tolvex::lan::OptionsRuntime options;
  options.horloge = horloge.fonction();
  options.dossier_donnees = donnees.chemin();
  ajuster(options);
  runtime = std::make_unique<tolvex::lan::RuntimeWifi>(std::move(options));
}

std::optional<ReponseRecue> ServeurEssai::envoyer(std::string_view methode, std::string_view cible,
                                                  const JsonO& corps, std::string_view jeton) {
  // A null corps sends no body, and therefore no Content-Length header.
  return echanger(port, requete(methode, cible, corps.is_null() ? "" : corps.dump(), jeton));
}

// On failure, ADD_FAILURE records the test as failed without stopping it, and the empty token that
// is returned makes later calls go out unauthenticated.
std::string ServeurEssai::connecter(std::string_view identifiant, bool avec_mdp) {
  JsonO corps = {{"identifiant", identifiant}, {"pin_hash_hex", pin_hash}};
  if (avec_mdp) corps["mot_de_passe_hash_hex"] = mdp_hash;
  const auto r = envoyer("POST", "/api/wifi/login", corps);
  if (!r || r->statut != 200) {
    ADD_FAILURE() << "connexion de " << identifiant << " refusée : " << (r ? r->corps : "-");
    return {};
  }
  return r->json()["token"].get<std::string>();
}

}  // namespace essai
