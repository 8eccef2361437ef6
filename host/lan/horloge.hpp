// Horloge du serveur local, injectable pour les essais.
#pragma once

#include <cstdint>
#include <functional>

namespace tolvex::lan {

// Millisecondes depuis 1970-01-01 UTC.
using Horloge = std::function<std::uint64_t()>;

// Horloge du système ; une date antérieure à 1970 donne 0.
std::uint64_t horloge_systeme();

}  // namespace tolvex::lan
