#include "json_wifi.hpp"

namespace tolvex::lan {

namespace {

constexpr int profondeur_maximale = 64;

bool profondeur_acceptable(std::string_view texte) {
  int profondeur = 0;
  bool dans_texte = false;
  bool echappe = false;
  for (const char c : texte) {
    if (dans_texte) {
      if (echappe) {
        echappe = false;
      } else if (c == '\\') {
        echappe = true;
      } else if (c == '"') {
        dans_texte = false;
      }
    } else if (c == '"') {
      dans_texte = true;
    } else if (c == '[' || c == '{') {
      if (++profondeur > profondeur_maximale) return false;
    } else if (c == ']' || c == '}') {
      --profondeur;
    }
  }
  return true;
}

std::optional<std::uint64_t> entier_non_signe(const JsonO& valeur) {
  if (valeur.is_number_unsigned()) return valeur.get<std::uint64_t>();
  if (valeur.is_number_integer() && valeur.get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(valeur.get<std::int64_t>());
  }
  return std::nullopt;
}

}  // namespace

std::string serialiser(const JsonO& valeur) {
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
  if (!profondeur_acceptable(corps)) return JsonO::object();
  auto valeur = JsonO::parse(corps, nullptr, false);
  return valeur.is_discarded() ? JsonO::object() : valeur;
}

}  // namespace tolvex::lan
