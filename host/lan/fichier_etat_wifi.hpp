// Fichier d'état du serveur local (wifi_state.json) : sessions, opérations appliquées,
// révision, et écritures acceptées pas encore tirées par le Propriétaire.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "etat_wifi.hpp"

namespace tolvex::lan {

// <données locales>/TOLVEX/<identifiant_paquet nettoyé>/wifi_state.json ; absent sans dossier.
std::optional<std::filesystem::path> chemin_fichier_etat(
    const std::optional<std::filesystem::path>& dossier_donnees, const EtatWifi& etat);

// Écriture atomique ; tout échec est ignoré (l'état en mémoire et la réponse n'en dépendent pas).
void ecrire_fichier_etat(const std::optional<std::filesystem::path>& dossier_donnees, const EtatWifi& etat);

// Relecture au démarrage ; un fichier absent, illisible ou invalide est ignoré.
void relire_fichier_etat(const std::optional<std::filesystem::path>& dossier_donnees, EtatWifi& etat,
                         std::uint64_t maintenant);

}  // namespace tolvex::lan
