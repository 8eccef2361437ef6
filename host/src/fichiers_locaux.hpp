// Enregistrement d'un fichier produit par l'interface dans les Documents de l'utilisateur.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace tolvex {

// Écrit les octets décodés de `contenu_base64` dans <Documents>/<dossier_app>/<nom_fichier>
// (noms nettoyés en un seul segment chacun) et rend le chemin complet du fichier.
// Un fichier du même nom est remplacé en entier ; rien n'est écrit si le Base64 est invalide, ni
// sous un nom réservé de Windows (CON, NUL.txt, COM1.pdf…) ou finissant par un point ou une
// espace, sur tous les systèmes (le même fichier doit pouvoir aller d'un poste à l'autre).
std::expected<std::filesystem::path, std::string> enregistrer_fichier_local(std::string_view dossier_app,
                                                                            std::string_view nom_fichier,
                                                                            std::string_view contenu_base64);

// Écrit un gros fichier en plusieurs envois, sans jamais le tenir entier en mémoire : les octets
// décodés de chaque envoi s'ajoutent à <nom>.partiel (vidé au premier envoi) dans le même dossier
// que enregistrer_fichier_local ; le dernier envoi le renomme sur le nom définitif, si bien qu'un
// export interrompu ne remplace jamais un fichier existant. Rend le chemin du fichier définitif.
std::expected<std::filesystem::path, std::string> ajouter_fichier_local_partiel(
    std::string_view dossier_app, std::string_view nom_fichier, std::string_view contenu_base64,
    bool premiere, bool derniere);

// Ajoute `octets` à <cible>.partiel (vidé au premier envoi) et, au dernier envoi, le renomme sur
// `cible` : un fichier interrompu ne remplace jamais l'ancien. Le dossier doit exister.
std::expected<std::filesystem::path, std::string> ajouter_partiel(const std::filesystem::path& cible,
                                                                  std::string_view octets, bool premiere,
                                                                  bool derniere);

// Vrai pour les seuls types que le produit écrit (PDF, CSV, JSON des sauvegardes et paquets,
// PNG) : tout autre fichier, script ou programme, n'est jamais confié au programme par défaut.
bool ouvrable_apres_enregistrement(const std::filesystem::path& chemin);

}  // namespace tolvex
