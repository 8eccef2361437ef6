// Un disque plein se dit « Espace disque insuffisant » avec la place voulue : le message du
// système, lui, change selon le système et sa langue.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tolvex {

// Le texte à montrer quand le volume de `dossier` (ou de son plus proche parent existant) a moins
// de `besoin` octets libres ; rien quand la place suffit ou ne peut pas être lue.
std::optional<std::string> espace_insuffisant(const std::filesystem::path& dossier, std::uintmax_t besoin);

}  // namespace tolvex
