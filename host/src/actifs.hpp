// Table des actifs de l'interface, compressés en Brotli et liés dans l'exécutable.
#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace tolvex {

struct Actif {
  std::string_view cle;  // chemin depuis la racine, commençant par "/"
  std::span<const unsigned char> compresse;
  std::size_t taille_originale;
  std::string_view type_contenu;
};

// Toutes les entrées, triées par clé.
std::span<const Actif> table_actifs();

// Recherche avec ou sans "/" initial ; nullptr si absent.
const Actif* trouver_actif(std::string_view chemin);

// Les octets d'origine de l'actif (décompressés à chaque appel).
std::expected<std::string, std::string> decompresser(const Actif& actif);

}  // namespace tolvex
