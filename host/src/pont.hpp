// Pont de commandes : nom + objet d'arguments JSON -> valeur JSON ou texte d'erreur français.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tolvex {

using Json = nlohmann::json;
using ResultatCommande = std::expected<Json, std::string>;
using GestionnaireCommande = std::function<ResultatCommande(const Json& args)>;

class TableCommandes {
 public:
  // Refuse un nom déjà enregistré : deux gestionnaires pour une commande serait une erreur de câblage.
  void enregistrer(std::string nom, GestionnaireCommande gestionnaire);

  // Fonction pure appelée par la couche fenêtre (et par le banc d'essai du serveur).
  ResultatCommande executer(std::string_view nom, const Json& args) const;

  bool contient(std::string_view nom) const;

 private:
  std::map<std::string, GestionnaireCommande, std::less<>> commandes_;
};

// Lecture typée des arguments : l'erreur nomme la commande et l'argument.
std::expected<std::string, std::string> argument_texte(const Json& args, std::string_view commande,
                                                       std::string_view nom);
std::expected<bool, std::string> argument_booleen(const Json& args, std::string_view commande,
                                                  std::string_view nom);
std::expected<std::int64_t, std::string> argument_entier(const Json& args, std::string_view commande,
                                                         std::string_view nom, std::int64_t min,
                                                         std::int64_t max);
std::expected<std::uint16_t, std::string> argument_port(const Json& args, std::string_view commande,
                                                        std::string_view nom);

}  // namespace tolvex
