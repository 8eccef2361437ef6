/*
 * Finds user-interface assets in a table that is linked into the executable and sorted by key, and
 * restores their bytes from Brotli data. trouver_actif returns a pointer into that table, and
 * decompresser expands it into a new string on each call.
 */
#include "actifs.hpp"

#include <brotli/decode.h>

#include <algorithm>

namespace tolvex {

// Définies dans le fichier généré par emballer_actifs.
extern const Actif TABLE_ACTIFS_GENEREE[];
extern const std::size_t NOMBRE_ACTIFS_GENERES;

std::span<const Actif> table_actifs() {
  return {TABLE_ACTIFS_GENEREE, NOMBRE_ACTIFS_GENERES};
}

const Actif* trouver_actif(std::string_view chemin) {
  // With the leading slash removed, "/index.html" and "index.html" both search for "index.html"
  // against each key without its own slash.
  if (chemin.starts_with('/')) chemin.remove_prefix(1);
  const auto table = table_actifs();
  // Les clés commencent toutes par "/" : on compare sur la suite.
  const auto it = std::ranges::lower_bound(table, chemin, {}, [](const Actif& a) { return a.cle.substr(1); });
  if (it == table.end() || it->cle.substr(1) != chemin) return nullptr;
  return &*it;
}

std::expected<std::string, std::string> decompresser(const Actif& actif) {
  std::string sortie(actif.taille_originale, '\0');
  std::size_t taille = sortie.size();
  const auto resultat = BrotliDecoderDecompress(actif.compresse.size(), actif.compresse.data(), &taille,
                                                reinterpret_cast<std::uint8_t*>(sortie.data()));
  // A decoded size that differs from taille_originale is refused like a decoder failure, because
  // the output buffer was sized from that value.
  if (resultat != BROTLI_DECODER_RESULT_SUCCESS || taille != actif.taille_originale) {
    return std::unexpected("Actif illisible : " + std::string(actif.cle));
  }
  return sortie;
}

}  // namespace tolvex
