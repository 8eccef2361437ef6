// Les commandes du pont qui pilotent le serveur Wi-Fi local.
#pragma once

#include "pont.hpp"
#include "runtime_wifi.hpp"

namespace tolvex::lan {

// `runtime` doit vivre aussi longtemps que `table`.
void enregistrer_commandes_wifi(TableCommandes& table, RuntimeWifi& runtime);

}  // namespace tolvex::lan
