// Repère des données : un petit fichier que l'interface tient à jour à côté des données de la vue
// web (organisation, mise en service, nombre de fiches). Si le magasin disparaît, il dit encore que
// des données existaient, et où.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "pont.hpp"

namespace tolvex {

// { dossier, repere } : le dossier des données et le repère enregistré (null s'il n'y en a pas ou
// s'il est illisible).
Json lire_repere_donnees(const std::filesystem::path& dossier);

// Remplace le repère par `texte`, un objet JSON d'au plus 64 Kio.
std::expected<void, std::string> ecrire_repere_donnees(const std::filesystem::path& dossier,
                                                       std::string_view texte);

}  // namespace tolvex
