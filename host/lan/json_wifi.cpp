#include "json_wifi.hpp"

#include <algorithm>
#include <array>

namespace tolvex::lan {

namespace {

constexpr int profondeur_maximale = 64;

struct Mesure {
  bool trop_profond = false;
  std::size_t elements = 0;     // majorant : virgules + conteneurs + 1
  std::size_t membres_max = 0;  // plus grand objet (membres)
};

// Parcours linéaire du texte, avant toute allocation de l'analyseur.
Mesure mesurer(std::string_view texte) {
  Mesure m;
  struct Niveau {
    bool objet;
    std::size_t virgules;
  };
  std::array<Niveau, static_cast<std::size_t>(profondeur_maximale) + 1> pile{};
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
      if (++profondeur > profondeur_maximale) {
        m.trop_profond = true;
        return m;
      }
      pile[static_cast<std::size_t>(profondeur)] = {c == '{', 0};
      ++m.elements;
    } else if (c == ']' || c == '}') {
      if (profondeur > 0) --profondeur;
    } else if (c == ',') {
      ++m.elements;
      if (profondeur > 0) {
        auto& niveau = pile[static_cast<std::size_t>(profondeur)];
        if (niveau.objet) m.membres_max = std::max(m.membres_max, ++niveau.virgules + 1);
      }
    }
  }
  ++m.elements;
  return m;
}

JsonO analyser(std::string_view texte) {
  auto valeur = JsonO::parse(texte, nullptr, false);
  return valeur.is_discarded() ? JsonO::object() : valeur;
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
  if (mesurer(corps).trop_profond) return JsonO::object();
  return analyser(corps);
}

std::optional<JsonO> analyser_corps(std::string_view corps) {
  const Mesure m = mesurer(corps);
  if (m.trop_profond || m.elements > elements_corps_max || m.membres_max > membres_par_objet_max) {
    return std::nullopt;
  }
  return analyser(corps);
}

}  // namespace tolvex::lan
