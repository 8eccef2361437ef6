/*
 * Builds gzip bodies by concatenation instead of recompressing each time. `deflate_segment`
 * compresses a text once into a raw deflate fragment that ends on a byte boundary with no final
 * block, and records the CRC-32 and length of the plain text. `assembler_gzip` writes the gzip
 * header and then each part in turn: response-specific text as stored blocks, or a precompressed
 * segment's bytes. It closes with an empty final block and a trailer whose CRC is folded from the
 * parts with `crc32_combine`. The other two functions parse the Accept-Encoding and If-None-Match
 * header lists.
 */
#include "gzip_http.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <new>
#include <optional>

#include "texte_utf8.hpp"

namespace tolvex::lan {

namespace {

// LEN in a stored block is 16 bits, so longer texts are split.
constexpr std::size_t bloc_stocke_max = 65535;

// The gzip trailer fields are little-endian.
void ajouter_le32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xffU);
}

std::uint32_t crc_de(std::string_view texte) {
  return static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(texte.data()), texte.size()));
}

// Éléments d'une liste d'en-tête, séparés par des virgules et rognés.
template <typename F>
void pour_chaque_element(std::string_view liste, F&& f) {
  // Example: " gzip , ,br" yields "gzip" then "br"; empty elements are dropped.
  while (!liste.empty()) {
    const auto virgule = liste.find(',');
    const auto element = rogner(liste.substr(0, virgule));
    if (!element.empty()) f(element);
    liste = virgule == std::string_view::npos ? std::string_view{} : liste.substr(virgule + 1);
  }
}

// q=0, q=0.0 … refusent le codage ; sans q (ou q illisible), il est admis.
bool q_nul(std::string_view parametres) {
  while (!parametres.empty()) {
    const auto point_virgule = parametres.find(';');
    const auto p = rogner(parametres.substr(0, point_virgule));
    parametres =
        point_virgule == std::string_view::npos ? std::string_view{} : parametres.substr(point_virgule + 1);
    // Parameters other than q are skipped, so "level=1;q=0" still reaches q; only the first q
    // parameter decides.
    if (p.size() < 2 || (p[0] != 'q' && p[0] != 'Q') || p[1] != '=') continue;
    const auto v = rogner(p.substr(2));
    // Examples: "0" and "0.000" refuse; "0.5", "1" and "0x" admit.
    if (v.empty() || v[0] != '0') return false;
    if (v.size() == 1) return true;
    return v[1] == '.' && v.substr(2).find_first_not_of('0') == std::string_view::npos;
  }
  return false;
}

std::string_view sans_faible(std::string_view etiquette) {
  // The weak prefix is removed from both sides before comparing, so "W/\"a\"" matches "\"a\"".
  return etiquette.starts_with("W/") ? etiquette.substr(2) : etiquette;
}

}  // namespace

SegmentDeflate deflate_segment(std::string_view clair) {
  z_stream z{};
  // Fenêtre négative : flux brut, sans l'enveloppe zlib ; l'enveloppe gzip est posée à part.
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::bad_alloc();
  }
  SegmentDeflate r;
  r.octets.reserve(clair.size() / 4);
  std::array<Bytef, 65536> tampon{};
  const char* entree = clair.data();
  std::size_t reste = clair.size();
  int vidage = Z_NO_FLUSH;
  int etat = Z_OK;
  do {
    // avail_in est un entier 32 bits : l'entrée passe par tranches.
    const auto tranche = static_cast<uInt>(std::min<std::size_t>(reste, 1U << 30U));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entree));
    z.avail_in = tranche;
    entree += tranche;
    reste -= tranche;
    // Vidage synchrone à la fin : aligné sur l'octet, sans bloc final, le flux reste ouvert.
    vidage = reste == 0 ? Z_SYNC_FLUSH : Z_NO_FLUSH;
    // A full output buffer means deflate may hold more output, so the loop repeats until some room
    // is left.
    do {
      z.next_out = tampon.data();
      z.avail_out = static_cast<uInt>(tampon.size());
      etat = deflate(&z, vidage);
      r.octets.append(reinterpret_cast<const char*>(tampon.data()), tampon.size() - z.avail_out);
    } while (z.avail_out == 0);
  } while (vidage != Z_SYNC_FLUSH);
  deflateEnd(&z);
  // `Z_BUF_ERROR` only signals that no progress was possible on the last call and is not treated
  // as a failure.
  if (etat != Z_OK && etat != Z_BUF_ERROR) throw std::bad_alloc();
  r.crc = crc_de(clair);
  r.taille = clair.size();
  return r;
}

std::string assembler_gzip(const std::vector<PartieGzip>& parties) {
  // Gzip header: magic bytes, method 8 (deflate), no flags, zero modification time, zero extra
  // flags, OS byte 0xff (unknown).
  constexpr std::array<char, 10> entete{'\x1f', '\x8b', '\x08', 0, 0, 0, 0, 0, 0, '\xff'};
  // Bloc stocké final et vide : BFINAL à 1, type 00, LEN 0, NLEN 0xffff.
  constexpr std::array<char, 5> bloc_final{'\x01', 0, 0, '\xff', '\xff'};
  // Stored text costs 5 bytes per block: 70000 bytes make 2 blocks, so 70010 bytes are reserved.
  std::size_t reserve = entete.size() + bloc_final.size() + 8;
  for (const auto& p : parties) {
    if (const auto* t = std::get_if<std::string_view>(&p)) {
      reserve += t->size() + 5 * ((t->size() + bloc_stocke_max - 1) / bloc_stocke_max);
    } else {
      reserve += std::get<const SegmentDeflate*>(p)->octets.size();
    }
  }
  std::string r;
  r.reserve(reserve);
  r.append(entete.data(), entete.size());
  std::uint32_t crc = 0;
  std::size_t taille = 0;
  for (const auto& p : parties) {
    std::uint32_t crc_partie = 0;
    std::size_t taille_partie = 0;
    if (const auto* tete = std::get_if<std::string_view>(&p)) {
      // An empty text emits no block; combining with length 0 leaves the CRC unchanged.
      for (std::size_t debut = 0; debut < tete->size(); debut += bloc_stocke_max) {
        const auto n = static_cast<std::uint16_t>(std::min(bloc_stocke_max, tete->size() - debut));
        // Bloc stocké non final : 3 bits d'en-tête à zéro, bourrage jusqu'à l'octet, LEN, NLEN.
        r += '\0';
        // LEN then NLEN (its one's complement), both little-endian: n = 3 gives 03 00 FC FF.
        r += static_cast<char>(n & 0xffU);
        r += static_cast<char>(n >> 8U);
        r += static_cast<char>(~n & 0xffU);
        r += static_cast<char>((~n >> 8U) & 0xffU);
        r.append(tete->substr(debut, n));
      }
      crc_partie = crc_de(*tete);
      taille_partie = tete->size();
    } else {
      const auto& segment = *std::get<const SegmentDeflate*>(p);
      r += segment.octets;
      crc_partie = segment.crc;
      taille_partie = segment.taille;
    }
    // Each part's CRC is folded into the running one without rereading earlier data.
    crc = static_cast<std::uint32_t>(crc32_combine(crc, crc_partie, static_cast<z_off_t>(taille_partie)));
    taille += taille_partie;
  }
  r.append(bloc_final.data(), bloc_final.size());
  ajouter_le32(r, crc);
  // ISIZE is the total plain length modulo 2^32.
  ajouter_le32(r, static_cast<std::uint32_t>(taille & 0xffffffffU));
  return r;
}

bool accepte_gzip(std::string_view accept_encoding) {
  std::optional<bool> gzip;
  bool etoile = false;
  // Any gzip or x-gzip entry decides the result, admitted if at least one of them is; only without
  // one does "*" count. So "gzip;q=0, *" gives false, "br, *" gives true and an empty header gives
  // false.
  pour_chaque_element(accept_encoding, [&](std::string_view element) {
    const auto point_virgule = element.find(';');
    const auto codage = en_minuscules(rogner(element.substr(0, point_virgule)));
    const bool admis = point_virgule == std::string_view::npos || !q_nul(element.substr(point_virgule + 1));
    if (codage == "gzip" || codage == "x-gzip") {
      gzip = gzip.value_or(false) || admis;
    } else if (codage == "*") {
      etoile = admis;
    }
  });
  return gzip.value_or(etoile);
}

bool etiquette_correspond(std::string_view if_none_match, std::string_view etiquette) {
  // "*" is recognised only as the whole header.
  if (rogner(if_none_match) == "*") return true;
  bool trouve = false;
  pour_chaque_element(if_none_match, [&](std::string_view e) {
    // Apart from `W/`, the comparison is exact, quotes included.
    trouve = trouve || sans_faible(e) == sans_faible(etiquette);
  });
  return trouve;
}

}  // namespace tolvex::lan
