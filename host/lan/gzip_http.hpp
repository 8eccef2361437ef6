// Corps gzip assemblés sans tout recompresser : des segments compressés une fois chacun (les
// tables du snapshot) entre des textes propres à chaque réponse, posés en blocs « stored ».
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tolvex::lan {

// Flux deflate brut compressé seul, vidé jusqu'à l'octet et sans bloc final : il se place entre
// d'autres segments d'un même flux. Avec le CRC-32 et la taille du texte clair.
struct SegmentDeflate {
  std::string octets;
  std::uint32_t crc = 0;
  std::size_t taille = 0;
};

SegmentDeflate deflate_segment(std::string_view clair);

// Partie d'un corps gzip : un texte posé en blocs stockés, ou un segment déjà compressé.
using PartieGzip = std::variant<std::string_view, const SegmentDeflate*>;

// Membre gzip unique : en-tête, les parties dans l'ordre, bloc final vide, puis CRC-32 et taille
// de l'ensemble. Se décode en la suite des textes clairs des parties.
std::string assembler_gzip(const std::vector<PartieGzip>& parties);

// Vrai quand Accept-Encoding admet gzip (q non nul, directement ou par « * »).
bool accepte_gzip(std::string_view accept_encoding);

// Vrai quand If-None-Match vaut « * » ou cite `etiquette` (comparaison faible : W/ ignoré).
bool etiquette_correspond(std::string_view if_none_match, std::string_view etiquette);

}  // namespace tolvex::lan
