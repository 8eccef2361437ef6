// Sauvegardes planifiées rangées dans un dossier choisi par l'utilisateur (clé USB, second disque).
// Ce dossier n'appartient pas à l'application : seuls les fichiers au nom de nos sauvegardes y
// sont écrits ou supprimés.
#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tolvex {

// Vrai pour « krn-sauvegarde-<instant en ms>.tolvex.json », le seul nom écrit ou supprimé ici.
bool nom_sauvegarde_planifiee(std::string_view nom);

// Un envoi d'une sauvegarde écrite en plusieurs fois dans `dossier` (chemin absolu d'un dossier
// existant : un support débranché n'est jamais recréé sur le disque système). Même écriture
// par fichier .partiel renommé au dernier envoi que les enregistrements dans les Documents.
std::expected<std::filesystem::path, std::string> ecrire_sauvegarde_dossier(std::string_view dossier,
                                                                            std::string_view nom_fichier,
                                                                            std::string_view contenu_base64,
                                                                            bool premiere, bool derniere);

// Garde les `garder` sauvegardes les plus récentes du dossier (d'après l'instant de leur nom) et
// supprime les autres ; rend les noms supprimés.
std::expected<std::vector<std::string>, std::string> tourner_sauvegardes(std::string_view dossier,
                                                                         std::size_t garder);

}  // namespace tolvex
