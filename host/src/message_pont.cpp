#include "message_pont.hpp"

#include <string>

#include "mesure_json.hpp"

namespace tolvex {

std::expected<std::string, std::string> traiter_message_pont(const TableCommandes& table,
                                                             std::string_view message) {
  // Avant l'analyse : la copie des arguments est récursive, une imbrication sans borne venue de la
  // page ferait tomber tout le processus.
  if (mesurer_json(message).trop_profond) {
    return std::unexpected("Message du pont refusé : imbrication de plus de " +
                           std::to_string(profondeur_json_max) + " niveaux");
  }
  const Json appel = Json::parse(message, nullptr, /*allow_exceptions=*/false);
  if (appel.is_discarded() || !appel.is_object()) {
    return std::unexpected("Message du pont illisible : objet JSON attendu");
  }
  const auto nom = appel.find("nom");
  if (nom == appel.end() || !nom->is_string()) {
    return std::unexpected("Message du pont sans nom de commande");
  }
  const auto args = appel.find("args");
  const auto resultat =
      table.executer(nom->get_ref<const std::string&>(), args == appel.end() ? Json() : *args);
  if (!resultat) return std::unexpected(resultat.error());
  // Un chemin du système peut contenir des octets qui ne sont pas de l'UTF-8 : ils sont
  // remplacés plutôt que de faire échouer la réponse.
  return resultat->dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tolvex
