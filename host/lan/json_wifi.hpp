// Valeurs JSON du serveur local. L'ordre des clés n'a pas de sens sur le fil : un objet trié
// (insertion en temps logarithmique) ne laisse pas un corps de 100 000 membres geler l'analyse.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "mesure_json.hpp"

namespace tolvex::lan {

using JsonO = nlohmann::json;

// Forme compacte ; un texte UTF-8 invalide est réparé au lieu de lever une exception.
std::string serialiser(const JsonO& valeur);

// Entier positif ou nul du membre `cle` (quelle que soit sa représentation JSON), absent
// quand il manque ou n'en est pas un.
std::optional<std::uint64_t> entier_membre(const JsonO& objet, std::string_view cle);

// Membre `cle` d'un objet s'il existe, nullptr sinon (et pour tout non-objet).
const JsonO* membre(const JsonO& objet, std::string_view cle);

// Texte du membre `cle`, `defaut` quand il manque ou n'est pas un texte.
std::string texte_ou(const JsonO& objet, std::string_view cle, std::string_view defaut = {});

// Vrai seulement quand le membre vaut la valeur JSON true.
bool est_vrai(const JsonO& objet, std::string_view cle);

// Texte JSON : une valeur, ou un objet vide quand il est vide, invalide ou trop profondément
// imbriqué (la sérialisation récursive ne doit pas épuiser la pile).
JsonO lire_corps_json(std::string_view corps);

// Bornes d'un corps de requête venu du réseau.
inline constexpr std::size_t membres_par_objet_max = 1000;
inline constexpr std::size_t elements_corps_max = 50'000;

// Un enregistrement écrit par un collaborateur : bien en dessous de la profondeur que le
// fichier d'état (qui le garde dans la file, trois niveaux plus bas) sait relire.
inline constexpr int profondeur_enregistrement_max = 32;

// Corps d'une route de l'API : comme lire_corps_json, mais absent quand il dépasse la
// profondeur, le nombre de membres d'un objet ou le nombre total d'éléments (réponse 400).
std::optional<JsonO> analyser_corps(std::string_view corps, int profondeur_max = profondeur_json_max);

}  // namespace tolvex::lan
