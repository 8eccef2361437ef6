// Message texte du pont entre la page et l'hôte : {"nom": …, "args": {…}} dans un sens, le texte
// JSON du résultat dans l'autre. Le texte garde l'ordre des clés que la page a choisi.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "pont.hpp"

namespace tolvex {

// Lit le message, exécute la commande et rend le texte JSON de sa valeur, ou le texte d'erreur
// qui rejettera la promesse de la page.
std::expected<std::string, std::string> traiter_message_pont(const TableCommandes& table,
                                                             std::string_view message);

}  // namespace tolvex
