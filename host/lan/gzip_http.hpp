// Corps gzip assemblés sans tout recompresser : une suite compressée une fois (le gros du
// snapshot) précédée d'une tête propre à chaque réponse, posée en blocs « stored ».
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolvex::lan {

// Flux deflate brut terminé par son dernier bloc, avec le CRC-32 et la taille du texte clair.
struct DeflateFinal {
  std::string octets;
  std::uint32_t crc = 0;
  std::size_t taille = 0;
};

DeflateFinal deflate_final(std::string_view clair);

// Membre gzip unique : en-tête, `tete` en blocs stockés, `suite`, puis CRC-32 et taille de
// l'ensemble. Se décode en `tete` suivi du texte clair de `suite`.
std::string assembler_gzip(std::string_view tete, const DeflateFinal& suite);

// Vrai quand Accept-Encoding admet gzip (q non nul, directement ou par « * »).
bool accepte_gzip(std::string_view accept_encoding);

// Vrai quand If-None-Match vaut « * » ou cite `etiquette` (comparaison faible : W/ ignoré).
bool etiquette_correspond(std::string_view if_none_match, std::string_view etiquette);

}  // namespace tolvex::lan
