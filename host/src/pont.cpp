/*
 * Keeps named command handlers in a map and runs them on JSON arguments, returning either a JSON
 * value or a French error text. Unknown names, non-object arguments and std::exception thrown by a
 * handler all become error texts. Handlers read their arguments with the argument_* helpers, which
 * find the key, check its JSON type and range, and build an error naming the command and the
 * argument.
 */
#include "pont.hpp"

#include <limits>
#include <stdexcept>

namespace tolvex {

namespace {

// ("ouvrir", "port", "texte") gives: Commande « ouvrir » : argument « port » manquant ou invalide
// (texte attendu).
std::string erreur_argument(std::string_view commande, std::string_view nom, std::string_view attendu) {
  return "Commande « " + std::string(commande) + " » : argument « " + std::string(nom) +
         " » manquant ou invalide (" + std::string(attendu) + " attendu)";
}

// Returns null for a missing key and also when args is not an object, so every helper reports both
// as a missing argument. The pointer points into args and is valid only while args is.
const Json* trouver(const Json& args, std::string_view nom) {
  if (!args.is_object()) return nullptr;
  const auto it = args.find(nom);
  return it == args.end() ? nullptr : &*it;
}

}  // namespace

void TableCommandes::enregistrer(std::string nom, GestionnaireCommande gestionnaire) {
  // nom is copied into the key rather than moved, so it is still usable in the message. emplace
  // never overwrites, so the first handler stays in place.
  if (!commandes_.emplace(nom, std::move(gestionnaire)).second) {
    throw std::logic_error("commande enregistrée deux fois : " + nom);
  }
}

bool TableCommandes::contient(std::string_view nom) const {
  // std::less<> lets the lookup use a string_view without building a std::string.
  return commandes_.contains(nom);
}

ResultatCommande TableCommandes::executer(std::string_view nom, const Json& args) const {
  const auto it = commandes_.find(nom);
  if (it == commandes_.end()) {
    return std::unexpected("Commande inconnue : « " + std::string(nom) + " »");
  }
  // Null arguments are replaced by an empty object, so handlers can assume an object. Any other
  // non-object, such as [1,2] or 3, is refused before the handler runs.
  if (!args.is_object() && !args.is_null()) {
    return std::unexpected("Commande « " + std::string(nom) +
                           " » : les arguments doivent former un objet JSON");
  }
  try {
    // Only exceptions derived from std::exception are caught here.
    return it->second(args.is_null() ? Json::object() : args);
  } catch (const std::exception& e) {
    // Filet de sécurité : aucune exception ne doit traverser le pont.
    return std::unexpected("Commande « " + std::string(nom) + " » : erreur interne (" + e.what() + ")");
  }
}

std::expected<std::string, std::string> argument_texte(const Json& args, std::string_view commande,
                                                       std::string_view nom) {
  const Json* v = trouver(args, nom);
  if (v == nullptr || !v->is_string()) {
    return std::unexpected(erreur_argument(commande, nom, "texte"));
  }
  return v->get<std::string>();
}

std::expected<bool, std::string> argument_booleen(const Json& args, std::string_view commande,
                                                  std::string_view nom) {
  const Json* v = trouver(args, nom);
  if (v == nullptr || !v->is_boolean()) {
    return std::unexpected(erreur_argument(commande, nom, "booléen"));
  }
  // No conversion is done: the number 1 or the string "true" is refused where a boolean is
  // expected.
  return v->get<bool>();
}

std::expected<std::int64_t, std::string> argument_entier(const Json& args, std::string_view commande,
                                                         std::string_view nom, std::int64_t min,
                                                         std::int64_t max) {
  // Both bounds are inclusive. 2.0 is refused because JSON stores it as a floating number, not an
  // integer.
  const Json* v = trouver(args, nom);
  if (v == nullptr || !v->is_number_integer() || v->get<std::int64_t>() < min ||
      v->get<std::int64_t>() > max) {
    return std::unexpected(
        erreur_argument(commande, nom, "entier de " + std::to_string(min) + " à " + std::to_string(max)));
  }
  return v->get<std::int64_t>();
}

std::expected<std::uint16_t, std::string> argument_port(const Json& args, std::string_view commande,
                                                        std::string_view nom) {
  const Json* v = trouver(args, nom);
  // The range is checked before narrowing, so 70000 is refused instead of wrapping to 4464.
  if (v == nullptr || !v->is_number_integer() || v->get<std::int64_t>() < 0 ||
      v->get<std::int64_t>() > std::numeric_limits<std::uint16_t>::max()) {
    return std::unexpected(erreur_argument(commande, nom, "entier de 0 à 65535"));
  }
  return static_cast<std::uint16_t>(v->get<std::int64_t>());
}

}  // namespace tolvex
