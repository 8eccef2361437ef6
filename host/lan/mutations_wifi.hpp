// Écritures des collaborateurs : un enregistrement créé, modifié ou supprimé par requête.
#pragma once

#include "contexte_wifi.hpp"
#include "reponse_http.hpp"
#include "requete_http.hpp"

namespace tolvex::lan {

inline constexpr std::size_t operations_gardees = 1000;

Reponse route_mutate(ContexteWifi& ctx, const Requete& requete);

}  // namespace tolvex::lan
