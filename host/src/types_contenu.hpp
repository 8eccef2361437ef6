#pragma once

#include <string_view>

namespace tolvex {

// Type de contenu HTTP déduit de l'extension du chemin (octet-stream par défaut).
std::string_view type_contenu_pour(std::string_view chemin);

}  // namespace tolvex
