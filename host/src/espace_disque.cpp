/*
 * Builds a French disk-full message when the volume holding a folder lacks the requested bytes
 * plus a fixed 64 KiB margin. Sizes are shown in 1024-based units with a decimal comma.
 */
#include "espace_disque.hpp"

#include <cstdio>

namespace fs = std::filesystem;

namespace tolvex {

namespace {

// Place lue par un système de fichiers pour ses propres écritures (entrées de dossier, blocs).
constexpr std::uintmax_t marge = std::uintmax_t{64} * 1024;

// « 12,4 Mo », « 820 Ko » : unités de 1 024 octets, virgule décimale.
std::string taille_lisible(std::uintmax_t octets) {
  const double ko = static_cast<double>(octets) / 1024.0;
  char texte[32];
  if (ko < 1024.0) {
    // Sizes under one Ko are shown as 1 Ko, not 0. For example, 1,572,864 bytes is 1536 Ko, so the
    // Mo branch gives "1,5 Mo".
    std::snprintf(texte, sizeof texte, "%.0f Ko", ko < 1.0 ? 1.0 : ko);
  } else if (ko < 1024.0 * 1024.0) {
    std::snprintf(texte, sizeof texte, "%.1f Mo", ko / 1024.0);
  } else {
    std::snprintf(texte, sizeof texte, "%.1f Go", ko / (1024.0 * 1024.0));
  }
  std::string resultat = texte;
  for (auto& c : resultat) {
    if (c == '.') c = ',';
  }
  return resultat;
}

}  // namespace

std::optional<std::string> espace_insuffisant(const fs::path& dossier, std::uintmax_t besoin) {
  std::error_code ec;
  fs::path existant = dossier;
  // Walks up to the nearest existing ancestor, since a folder not yet created has no readable
  // space. The loop stops at the root, where parent_path returns the same path.
  while (!existant.empty() && !fs::exists(existant, ec) && existant != existant.parent_path()) {
    existant = existant.parent_path();
  }
  const auto place = fs::space(existant, ec);
  // A failure reading the space yields no message, and callers fall back to their own text.
  if (ec || place.available >= besoin + marge) return std::nullopt;
  return "Espace disque insuffisant : il faut " + taille_lisible(besoin + marge) + " libres dans « " +
         dossier.string() + " », il reste " + taille_lisible(place.available) +
         ". Libérez de la place puis réessayez.";
}

}  // namespace tolvex
