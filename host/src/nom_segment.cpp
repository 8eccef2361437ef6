#include "nom_segment.hpp"

namespace tolvex {

namespace {

bool autorise(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
         c == '-' || c == '.';
}

// Longueur de la séquence UTF-8 commençant par l'octet c : un caractère accentué devient un
// seul "_". Un octet invalide compte pour un caractère.
std::size_t longueur_utf8(unsigned char c) {
  if (c >= 0xF0 && c <= 0xF4) return 4;
  if (c >= 0xE0) return c <= 0xEF ? 3 : 1;
  if (c >= 0xC2) return 2;
  return 1;
}

}  // namespace

std::string nettoyer_nom_segment(std::string_view texte, std::string_view defaut) {
  std::string r;
  r.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size();) {
    const auto c = static_cast<unsigned char>(texte[i]);
    if (c < 0x80) {
      r += autorise(c) ? static_cast<char>(c) : '_';
      ++i;
      continue;
    }
    std::size_t n = longueur_utf8(c);
    // Séquence tronquée ou octets de suite invalides : on avance d'un octet seulement.
    for (std::size_t k = 1; k < n; ++k) {
      if (i + k >= texte.size() || (static_cast<unsigned char>(texte[i + k]) & 0xC0) != 0x80) {
        n = 1;
        break;
      }
    }
    r += '_';
    i += n;
  }
  // Seul l'espace reste comme blanc après le filtrage. Sans point aux bords, le segment n'est
  // jamais "." ni "..".
  std::size_t debut = 0;
  std::size_t fin = r.size();
  while (debut < fin && r[debut] == ' ') ++debut;
  while (fin > debut && r[fin - 1] == ' ') --fin;
  while (debut < fin && r[debut] == '.') ++debut;
  while (fin > debut && r[fin - 1] == '.') --fin;
  if (debut == fin) return std::string(defaut);
  return r.substr(debut, fin - debut);
}

}  // namespace tolvex
