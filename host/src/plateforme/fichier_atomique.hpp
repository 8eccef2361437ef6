// Écriture d'un fichier entier sans jamais laisser de fichier à moitié écrit.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace tolvex::plateforme {

// Crée les dossiers manquants, écrit dans un fichier temporaire du même dossier, le vide sur
// le disque puis le renomme par-dessus l'ancien. Le fichier n'est lisible que par
// l'utilisateur (il peut contenir des secrets). Erreur : message du système.
std::expected<void, std::string> ecrire_fichier_atomique(const std::filesystem::path& chemin,
                                                         std::string_view contenu);

}  // namespace tolvex::plateforme
