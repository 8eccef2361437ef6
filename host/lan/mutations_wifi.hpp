// Écritures des collaborateurs : un enregistrement créé, modifié ou supprimé par requête.
#pragma once

#include <cstdint>

#include "contexte_wifi.hpp"
#include "reponse_http.hpp"
#include "requete_http.hpp"

namespace tolvex::lan {

inline constexpr std::size_t operations_gardees = 1000;
// Comme le Propriétaire : les 2000 suppressions les plus récentes.
inline constexpr std::size_t tombstones_gardees = 2000;
// Au-delà, l'interface ne tient plus la version exactement dans un nombre.
inline constexpr std::uint64_t version_maximale = 1ULL << 53;

// `corps` : le corps déjà analysé, hors du verrou.
Reponse route_mutate(ContexteWifi& ctx, const Requete& requete, const JsonO& corps);

}  // namespace tolvex::lan
