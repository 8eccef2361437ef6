/*
 * Helpers for network and file JSON built on nlohmann::json, where parsing never throws: invalid
 * text becomes an empty object. Before parsing, `mesurer_json` is checked so that over-deep or
 * oversized bodies are turned away. The accessors return `nullptr`, `nullopt`, false or a default
 * when a member is missing or has the wrong type.
 */
#include "json_wifi.hpp"

namespace tolvex::lan {

namespace {

JsonO analyser(std::string_view texte) {
  // With exceptions disabled, a parse error yields a discarded value instead of throwing.
  auto valeur = JsonO::parse(texte, nullptr, false);
  return valeur.is_discarded() ? JsonO::object() : valeur;
}

std::optional<std::uint64_t> entier_non_signe(const JsonO& valeur) {
  if (valeur.is_number_unsigned()) return valeur.get<std::uint64_t>();
  // -1 gives `nullopt`, 5 gives 5, and a float such as 5.0 is not an integer here, so it gives
  // `nullopt`.
  if (valeur.is_number_integer() && valeur.get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(valeur.get<std::int64_t>());
  }
  return std::nullopt;
}

}  // namespace

std::string serialiser(const JsonO& valeur) {
  // Indent -1 gives compact output; the replace handler substitutes invalid UTF-8 instead of
  // throwing.
  return valeur.dump(-1, ' ', false, JsonO::error_handler_t::replace);
}

const JsonO* membre(const JsonO& objet, std::string_view cle) {
  if (!objet.is_object()) return nullptr;
  const auto it = objet.find(cle);
  return it == objet.end() ? nullptr : &*it;
}

std::optional<std::uint64_t> entier_membre(const JsonO& objet, std::string_view cle) {
  const JsonO* v = membre(objet, cle);
  if (v == nullptr) return std::nullopt;
  return entier_non_signe(*v);
}

std::string texte_ou(const JsonO& objet, std::string_view cle, std::string_view defaut) {
  const JsonO* v = membre(objet, cle);
  return v != nullptr && v->is_string() ? v->get<std::string>() : std::string(defaut);
}

bool est_vrai(const JsonO& objet, std::string_view cle) {
  const JsonO* v = membre(objet, cle);
  return v != nullptr && v->is_boolean() && v->get<bool>();
}

JsonO lire_corps_json(std::string_view corps) {
  // Depth is measured before parsing, since the parse and later recursive serialisation are what
  // could exhaust the stack.
  if (mesurer_json(corps).trop_profond) return JsonO::object();
  return analyser(corps);
}

std::optional<JsonO> analyser_corps(std::string_view corps, int profondeur_max) {
  const MesureJson m = mesurer_json(corps, profondeur_max);
  // Any single bound exceeded gives `nullopt`, which callers answer with 400.
  if (m.trop_profond || m.elements > elements_corps_max || m.membres_max > membres_par_objet_max) {
    return std::nullopt;
  }
  return analyser(corps);
}

}  // namespace tolvex::lan
