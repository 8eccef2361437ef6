#pragma once

#include <string>

namespace tolvex::lan {

// Adresse du poste sur le réseau local, telle que la montre le Propriétaire ; "127.0.0.1"
// quand aucune route vers une passerelle habituelle n'en donne une.
std::string sonder_adresse_locale();

}  // namespace tolvex::lan
