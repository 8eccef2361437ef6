// Règles des écritures d'équipe : droits des rôles et forme de chaque champ, tirés du catalogue
// de l'interface à la construction (même source, mêmes messages que l'interface).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json_wifi.hpp"

namespace tolvex::lan {

// Tables des modules, dans l'ordre du catalogue : seules à traverser le réseau.
const std::vector<std::string>& tables_modules();
bool est_table_module(std::string_view table);

// Refus du rôle pour ce type d'écriture (« upsert » ou « delete ») ; absent quand il est permis.
// Un rôle inconnu ou absent n'a aucun droit.
std::optional<std::string> refus_role(std::string_view role, std::string_view type);

struct RefusChamp {
  std::string message;
  std::string champ;  // vide pour l'identifiant
};

inline constexpr std::string_view message_id_invalide = "Identifiant d'enregistrement invalide.";
bool id_sur(std::string_view id);

// Identifiant sûr, aucun champ hors du module, chaque valeur non vide de la forme de son champ ;
// une valeur identique à celle de `stockee` (nullptr : fiche nouvelle) passe telle quelle.
std::optional<RefusChamp> controler_fiche_equipe(std::string_view table, const JsonO& fiche,
                                                 const JsonO* stockee);

}  // namespace tolvex::lan
