/*
 * Serves the interface files. A path is first looked up in the built-in asset table and
 * decompressed; otherwise it is read from the fallback folder after path and containment checks.
 * Paths without an extension and the join routes fall back to index.html, which passes through
 * inserer_marqueur so each copy carries the host marker. Content types come from the asset entry
 * or, for disk files, from the extension table.
 */
#include "service_statique.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <utility>

#include "actifs.hpp"
#include "texte_utf8.hpp"

namespace tolvex::lan {

namespace {

std::string_view type_secours(std::string_view nom) {
  // Matches the suffix of the lowercased name and the first hit wins; an unlisted extension such
  // as ".txt" gets application/octet-stream.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> types{{
      {".html", "text/html; charset=utf-8"},
      {".js", "application/javascript; charset=utf-8"},
      {".mjs", "application/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".json", "application/json; charset=utf-8"},
      {".woff2", "font/woff2"},
      {".ico", "image/x-icon"},
  }};
  const std::string minuscules = en_minuscules(nom);
  for (const auto& [fin, type] : types) {
    if (minuscules.ends_with(fin)) return type;
  }
  return "application/octet-stream";
}

}  // namespace

std::string inserer_marqueur(std::string_view page) {
  constexpr std::string_view fin_head = "</head>";
  if (page.find(fin_head) == std::string_view::npos) {
    return std::string(marqueur_hote) + std::string(page);
  }
  std::string r;
  r.reserve(page.size() + marqueur_hote.size() * 2);
  // Each pass copies up to the next "</head>", then the marker and the tag, and drops them from
  // page; "a</head>b" becomes "a" + marker + "</head>b".
  for (auto pos = page.find(fin_head); pos != std::string_view::npos; pos = page.find(fin_head)) {
    r.append(page.substr(0, pos));
    r.append(marqueur_hote);
    r.append(fin_head);
    page.remove_prefix(pos + fin_head.size());
  }
  r.append(page);
  return r;
}

bool chemin_relatif_sur(std::string_view relatif) {
  // The three-byte view includes a NUL, so backslashes, drive colons and embedded NUL bytes are
  // all refused.
  if (relatif.empty() || relatif.front() == '/' ||
      relatif.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) {
    return false;
  }
  while (!relatif.empty()) {
    const auto barre = relatif.find('/');
    // Only a segment that is exactly ".." is refused: "a/../b" fails but "..x/y" passes. The last
    // segment is checked before the break.
    if (relatif.substr(0, barre) == "..") return false;
    if (barre == std::string_view::npos) break;
    relatif.remove_prefix(barre + 1);
  }
  return true;
}

ServiceStatique::ServiceStatique(std::filesystem::path dossier_secours)
    : dossier_secours_(std::move(dossier_secours)) {}

std::optional<ServiceStatique::Fichier> ServiceStatique::trouver(std::string_view relatif) const {
  if (const Actif* actif = trouver_actif(relatif)) {
    auto octets = decompresser(*actif);
    if (!octets) return std::nullopt;
    return Fichier{std::move(*octets), std::string(actif->type_contenu)};
  }
  if (!chemin_relatif_sur(relatif)) return std::nullopt;
  // Défense en profondeur : même un lien symbolique ne doit pas faire sortir du dossier.
  std::error_code ec;
  const auto racine = std::filesystem::weakly_canonical(dossier_secours_, ec);
  if (ec) return std::nullopt;
  const auto chemin = std::filesystem::weakly_canonical(racine / std::string(relatif), ec);
  if (ec) return std::nullopt;
  // This is a component-wise prefix test. With root /srv/dist and path /srv/dist2/x, the
  // components dist and dist2 differ, so the file is refused where a plain string prefix would
  // accept it.
  const auto [fin_racine, fin_chemin] =
      std::mismatch(racine.begin(), racine.end(), chemin.begin(), chemin.end());
  if (fin_racine != racine.end() || !std::filesystem::is_regular_file(chemin, ec)) return std::nullopt;
  std::ifstream f(chemin, std::ios::binary);
  if (!f) return std::nullopt;
  std::string octets{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  return Fichier{std::move(octets), std::string(type_secours(relatif))};
}

Reponse ServiceStatique::page_index() const {
  auto index = trouver("index.html");
  if (!index) return reponse_texte(404, "index.html introuvable");
  return {200, "text/html; charset=utf-8", inserer_marqueur(reparer_utf8(index->octets))};
}

Reponse ServiceStatique::repondre(std::string_view chemin) const {
  constexpr std::string_view rejoindre = "/rejoindre-equipe";
  if (chemin == "/" || chemin == rejoindre ||
      (chemin.starts_with(rejoindre) && chemin.substr(rejoindre.size()).starts_with('/'))) {
    return page_index();
  }
  const auto derniere_barre = chemin.rfind('/');
  const auto segment = derniere_barre == std::string_view::npos ? chemin : chemin.substr(derniere_barre + 1);
  // A last segment without a dot is treated as a client-side route and answered with the index
  // page.
  if (segment.find('.') == std::string_view::npos) return page_index();
  auto relatif = chemin;
  while (relatif.starts_with('/')) relatif.remove_prefix(1);
  if (relatif == "..") return reponse_texte(404, "Not Found");
  // Asking for index.html by name also goes through page_index, so it gets the marker too.
  if (relatif == "index.html") return page_index();
  auto fichier = trouver(relatif);
  if (!fichier) return reponse_texte(404, "Not Found");
  return {200, std::move(fichier->type), std::move(fichier->octets)};
}

}  // namespace tolvex::lan
