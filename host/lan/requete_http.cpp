/*
 * Reads one HTTP/1.1 request through a read function supplied by the caller. lire_entete gathers
 * chunks until the blank line that ends the header, hands the header text to analyser_entete, and
 * keeps any body bytes that already arrived; completer_corps then reads up to the declared length.
 * Framing that analyser_entete finds ambiguous is stored in refus and sets the declared length to
 * zero, so no body is read for a refused request. parametre_requete stands apart and decodes one
 * query-string parameter.
 */
#include "requete_http.hpp"

#include <algorithm>

#include "texte_utf8.hpp"

namespace tolvex::lan {

namespace {

constexpr std::string_view fin_entete = "\r\n\r\n";

// Mot suivant séparé par des blancs, à partir de `pos`.
std::string_view mot_suivant(std::string_view ligne, std::size_t& pos) {
  while (pos < ligne.size() && blanc_ascii(ligne[pos])) ++pos;
  // Returns an empty view once pos reaches the end of the line; pos is left just past the word,
  // ready for the next call.
  const std::size_t debut = pos;
  while (pos < ligne.size() && !blanc_ascii(ligne[pos])) ++pos;
  return ligne.substr(debut, pos - debut);
}

// Value 0 to 15 of one hex digit in either case, -1 for any other character.
int chiffre_hexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// En-têtes de liste répétés : une seule valeur, séparée par des virgules (RFC 9110, 5.3).
void joindre_valeur(std::string& cumul, std::string_view valeur) {
  // Empty values add nothing, so A, then an empty header, then B gives A, B.
  if (valeur.empty()) return;
  if (!cumul.empty()) cumul += ", ";
  cumul += valeur;
}

}  // namespace

std::optional<std::size_t> lire_longueur(std::string_view valeur) {
  if (valeur.starts_with('+')) valeur.remove_prefix(1);
  if (valeur.empty()) return std::nullopt;
  std::size_t n = 0;
  for (const char c : valeur) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto chiffre = static_cast<std::size_t>(c - '0');
    // Tested before multiplying so n * 10 + chiffre cannot wrap; a value too large for size_t is
    // refused, not capped.
    if (n > (static_cast<std::size_t>(-1) - chiffre) / 10) return std::nullopt;  // dépassement
    n = n * 10 + chiffre;
  }
  // Values above limite_corps are capped to it: 9999999 becomes 4194304, and route_mutate treats a
  // body that reaches this size as too large.
  return n > limite_corps ? limite_corps : n;
}

std::optional<Requete> analyser_entete(std::string_view brut) {
  const std::string entete = reparer_utf8(brut);
  std::string_view reste = entete;
  const auto fin_ligne = reste.find('\n');
  std::string_view ligne = reste.substr(0, fin_ligne);
  if (ligne.ends_with('\r')) ligne.remove_suffix(1);
  reste = fin_ligne == std::string_view::npos ? std::string_view{} : reste.substr(fin_ligne + 1);

  std::size_t pos = 0;
  const auto methode = mot_suivant(ligne, pos);
  const auto cible = mot_suivant(ligne, pos);
  // A request line without a method or target yields no Requete, so the connection closes with no
  // reply; other request-line faults only set refus to 400.
  if (methode.empty() || cible.empty()) return std::nullopt;
  const auto version = mot_suivant(ligne, pos);

  Requete r;
  r.methode = methode;
  const auto question = cible.find('?');
  // chemin stops at the first ?; with no ? the whole target is the path and requete stays empty.
  r.chemin = cible.substr(0, question);
  if (question != std::string_view::npos) r.requete = cible.substr(question + 1);
  // Seule la forme d'origine (« /chemin ») : une cible absolue viserait un autre hôte.
  if ((version != "HTTP/1.1" && version != "HTTP/1.0") || !mot_suivant(ligne, pos).empty() ||
      !cible.starts_with('/')) {
    r.refus = 400;
  }

  bool longueur_vue = false;
  bool hote_vu = false;
  while (!reste.empty()) {
    const auto fin = reste.find('\n');
    std::string_view l = reste.substr(0, fin);
    reste = fin == std::string_view::npos ? std::string_view{} : reste.substr(fin + 1);
    if (l.ends_with('\r')) l.remove_suffix(1);
    if (l.empty()) break;
    const auto deux_points = l.find(':');
    const auto nom_brut = l.substr(0, deux_points);
    // Ligne repliée, sans « : », ou blanc avant « : » : deux lecteurs la comprendraient autrement.
    if (deux_points == std::string_view::npos || nom_brut.empty() ||
        std::any_of(nom_brut.begin(), nom_brut.end(), blanc_ascii)) {
      // Parsing goes on after a malformed line, so later headers still fill the Requete, but the
      // request stays refused.
      r.refus = 400;
      continue;
    }
    const auto nom = en_minuscules(nom_brut);
    const auto valeur = rogner(l.substr(deux_points + 1));
    if (nom == "authorization") {
      // Only the exact prefixes Bearer and bearer followed by one space are taken, and the token
      // is the trimmed rest: Bearer abc gives abc.
      if (valeur.size() > 6 && (valeur.starts_with("Bearer ") || valeur.starts_with("bearer "))) {
        r.jeton = rogner(valeur.substr(7));
      }
    } else if (nom == "content-length") {
      const auto longueur = lire_longueur(valeur);
      // A repeated Content-Length must repeat the same value: 10 then 12 is refused, 10 then 10 is
      // accepted.
      if (!longueur || (longueur_vue && *longueur != r.longueur_declaree)) r.refus = 400;
      r.longueur_declaree = longueur.value_or(0);
      longueur_vue = true;
    } else if (nom == "transfer-encoding") {
      // 501 is set only when no refusal exists yet; a later 400 still overwrites it.
      if (r.refus == 0) r.refus = 501;
    } else if (nom == "host") {
      // A second Host is refused, and the last value seen is the one kept.
      if (hote_vu) r.refus = 400;
      r.hote = valeur;
      hote_vu = true;
    } else if (nom == "content-type") {
      r.type_contenu = valeur;
    } else if (nom == "accept-encoding") {
      joindre_valeur(r.accept_encoding, valeur);
    } else if (nom == "if-none-match") {
      joindre_valeur(r.if_none_match, valeur);
    }
  }
  // HTTP/1.0 may omit Host; HTTP/1.1 may not.
  if (version == "HTTP/1.1" && !hote_vu) r.refus = 400;
  if (r.refus != 0) r.longueur_declaree = 0;  // aucun corps ne sera lu
  return r;
}

std::optional<Requete> lire_entete(const LireMorceau& lire) {
  std::string recu;
  char morceau[taille_morceau];
  std::size_t fin = std::string::npos;
  std::size_t cherche_depuis = 0;
  for (;;) {
    fin = recu.find(fin_entete, cherche_depuis);
    if (fin != std::string::npos) break;
    // Tested before each read, so the buffer can exceed limite_entete by up to one chunk before
    // the request is dropped.
    if (recu.size() > limite_entete) return std::nullopt;
    // The search restarts three bytes before the end, so a terminator split across two reads is
    // still found: after 4096 bytes the next search starts at 4093.
    cherche_depuis = recu.size() < fin_entete.size() ? 0 : recu.size() - (fin_entete.size() - 1);
    const auto n = lire(morceau, sizeof morceau);
    // Zero (peer closed) or a negative value (failure) abandons the request.
    if (n <= 0) return std::nullopt;
    recu.append(morceau, static_cast<std::size_t>(n));
  }

  auto requete = analyser_entete(std::string_view(recu).substr(0, fin));
  if (!requete) return std::nullopt;
  requete->corps = recu.substr(fin + fin_entete.size());
  // Bytes past the declared length are dropped; a refused request has length zero, so its body is
  // emptied.
  if (requete->corps.size() > requete->longueur_declaree) requete->corps.resize(requete->longueur_declaree);
  return requete;
}

void completer_corps(const LireMorceau& lire, Requete& requete) {
  const std::size_t voulu = requete.longueur_declaree;
  std::string& corps = requete.corps;
  char morceau[taille_morceau];
  while (corps.size() < voulu) {
    // Never asks for more than is still missing, so no bytes beyond the declared body are
    // consumed.
    const auto n = lire(morceau, std::min(sizeof morceau, voulu - corps.size()));
    // A body left short stays as it is, so corps can be shorter than longueur_declaree.
    if (n <= 0) break;
    corps.append(morceau, static_cast<std::size_t>(n));
  }
}

std::optional<Requete> lire_requete(const LireMorceau& lire) {
  auto requete = lire_entete(lire);
  if (requete) completer_corps(lire, *requete);
  return requete;
}

std::string parametre_requete(std::string_view requete, std::string_view nom) {
  std::string_view valeur;
  bool trouve = false;
  // The first pair whose name matches wins; a name with no = counts as found with an empty value.
  while (!trouve) {
    const auto et = requete.find('&');
    const auto partie = requete.substr(0, et);
    const auto egal = partie.find('=');
    if (partie.substr(0, egal) == nom) {
      trouve = true;
      if (egal != std::string_view::npos) valeur = partie.substr(egal + 1);
    }
    if (et == std::string_view::npos) break;
    requete.remove_prefix(et + 1);
  }
  if (!trouve) return {};
  std::string octets;
  octets.reserve(valeur.size());
  for (std::size_t i = 0; i < valeur.size(); ++i) {
    const char c = valeur[i];
    // + becomes a space and a valid %XX becomes that byte; a % that fails the check is copied as
    // it is.
    if (c == '+') {
      octets += ' ';
    } else if (c == '%' && i + 2 < valeur.size() && chiffre_hexa(valeur[i + 1]) >= 0 &&
               chiffre_hexa(valeur[i + 2]) >= 0) {
      octets += static_cast<char>(chiffre_hexa(valeur[i + 1]) * 16 + chiffre_hexa(valeur[i + 2]));
      i += 2;
    } else {
      octets += c;
    }
  }
  return reparer_utf8(octets);
}

}  // namespace tolvex::lan
