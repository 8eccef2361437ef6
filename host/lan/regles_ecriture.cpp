/*
 * Checks team writes against a catalogue parsed once from generated JSON text: which roles may
 * write or delete, which tables are modules, and which fields each module accepts and of what
 * type. controler_fiche_equipe checks the id first. It then walks the record's keys, skips the
 * metadata keys, refuses keys the module lacks, and passes each remaining non-empty value to
 * defaut_valeur, which picks its test from the field's type string. refus_role and
 * est_table_module read the same cached catalogue, so every check relies on that single parse.
 */
#include "regles_ecriture.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "catalogue_ecriture.hpp"

namespace tolvex::lan {

namespace {

// One field of a module: type selects the test in defaut_valeur, and options is read only for
// select and statut.
struct Champ {
  std::string libelle;
  std::string type;
  std::vector<std::string> options;
};

struct Droits {
  std::string libelle;
  bool ecrire = false;
  bool supprimer = false;
};

struct Catalogue {
  std::vector<std::string> tables;
  // The transparent std::less<> comparators let find() take a std::string_view table or role
  // without building a std::string.
  std::map<std::string, std::map<std::string, Champ, std::less<>>, std::less<>> champs;
  std::map<std::string, Droits, std::less<>> roles;
};

// Lu une fois : le texte vient de la construction, sa forme est celle qu'écrit l'interface.
const Catalogue& catalogue() {
  // A function-local static: the parse runs on the first call, only once even with concurrent
  // callers, and every later call returns the same object.
  static const Catalogue c = [] {
    Catalogue r;
    const auto doc = JsonO::parse(genere::catalogue_ecriture_json);
    for (const auto& [role, d] : doc.at("roles").items()) {
      r.roles[role] = {d.at("libelle").get<std::string>(), d.at("ecrire").get<bool>(),
                       d.at("supprimer").get<bool>()};
    }
    for (const auto& m : doc.at("modules")) {
      const auto table = m.at("table").get<std::string>();
      r.tables.push_back(table);
      auto& champs = r.champs[table];
      for (const auto& c : m.at("champs")) {
        // options stays empty when the catalogue gives none, and then every non-empty value of a
        // select or statut field fails.
        Champ champ{c.at("libelle").get<std::string>(), c.at("type").get<std::string>(), {}};
        if (const auto o = c.find("options"); o != c.end())
          champ.options = o->get<std::vector<std::string>>();
        // A second field with the same key in one module replaces the first.
        champs[c.at("cle").get<std::string>()] = std::move(champ);
      }
    }
    return r;
  }();
  return c;
}

// Keys skipped by the field check, so a record may carry them whatever its module.
constexpr std::array<std::string_view, 7> metadonnees{
    "id", "op_uuid", "cree_le", "modifie_le", "version_enregistrement", "est_exemple", "est_formation"};

// Au-delà, l'interface ne tient plus un entier exactement.
constexpr double nombre_max = 9007199254740991.0;

// Non-numbers, NaN, infinities and magnitudes above nombre_max give nothing, so 1e16 is refused
// just like a string.
std::optional<double> nombre_fini(const JsonO& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > nombre_max) return std::nullopt;
  return d;
}

// True for an empty view; date_reelle only passes it fixed-length slices.
bool chiffres(std::string_view t) {
  return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// JJ/MM/AAAA exactement, année 1900 à 2100, jour existant dans le calendrier.
bool date_reelle(std::string_view t) {
  if (t.size() != 10 || t[2] != '/' || t[5] != '/') return false;
  if (!chiffres(t.substr(0, 2)) || !chiffres(t.substr(3, 2)) || !chiffres(t.substr(6, 4))) return false;
  // std::stoi cannot fail here because every character was already checked as a digit.
  const int jour = std::stoi(std::string(t.substr(0, 2)));
  const int mois = std::stoi(std::string(t.substr(3, 2)));
  const int annee = std::stoi(std::string(t.substr(6, 4)));
  if (mois < 1 || mois > 12 || annee < 1900 || annee > 2100) return false;
  // Gregorian rule: 29/02/2000 passes, while 29/02/2100 fails because 2100 is divisible by 100 but
  // not by 400, so February gets 28 days.
  const bool bissextile = (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
  constexpr std::array<int, 12> jours{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int fin = jours[static_cast<std::size_t>(mois - 1)] + (mois == 2 && bissextile ? 1 : 0);
  return jour >= 1 && jour <= fin;
}

// Ce qu'il manque à une valeur non vide pour ce genre de champ ; absent quand elle convient.
std::optional<std::string_view> defaut_valeur(const Champ& champ, const JsonO& v) {
  const auto& t = champ.type;
  if (t == "texte" || t == "textarea" || t == "reference") {
    if (v.is_string()) return std::nullopt;
    return "texte attendu.";
  }
  if (t == "date") {
    if (v.is_string() && date_reelle(v.get_ref<const std::string&>())) return std::nullopt;
    return "date réelle au format JJ/MM/AAAA attendue.";
  }
  // Converted once for all the numeric types below; n is empty for anything that is not a finite
  // number within range.
  const auto n = nombre_fini(v);
  if (t == "entier") {
    // Integral and non-negative: 3 and 3.0 pass, 2.5 and -1 fail.
    if (n && *n >= 0 && std::floor(*n) == *n) return std::nullopt;
    return "nombre entier positif ou nul attendu.";
  }
  if (t == "montant") {
    if (n && *n >= 0) return std::nullopt;
    return "montant positif ou nul attendu.";
  }
  if (t == "decimal" || t == "calcule") {
    if (n) return std::nullopt;
    return "nombre attendu.";
  }
  if (t == "select" || t == "statut") {
    // Exact, case-sensitive match against the catalogue's options.
    if (v.is_string() && std::find(champ.options.begin(), champ.options.end(),
                                   v.get_ref<const std::string&>()) != champ.options.end()) {
      return std::nullopt;
    }
    return "valeur hors de la liste proposée.";
  }
  if (t == "booleen") {
    if (v.is_boolean()) return std::nullopt;
    return "oui ou non attendu.";
  }
  // A type string not handled above refuses every non-empty value of that field.
  return "genre de champ inconnu.";
}

}  // namespace

const std::vector<std::string>& tables_modules() {
  return catalogue().tables;
}

bool est_table_module(std::string_view table) {
  const auto& t = tables_modules();
  return std::find(t.begin(), t.end(), table) != t.end();
}

std::optional<std::string> refus_role(std::string_view role, std::string_view type) {
  const auto& roles = catalogue().roles;
  const auto d = roles.find(role);
  // A role missing from the catalogue gets the same fixed read-only message as a role whose ecrire
  // is false.
  if (d == roles.end() || !d->second.ecrire) return "Rôle Lecteur : accès strictement en lecture seule.";
  // Only delete needs supprimer; any other type passes once ecrire is true.
  if (type == "delete" && !d->second.supprimer) {
    return "Rôle " + d->second.libelle + " : suppression réservée au Gestionnaire ou au Propriétaire.";
  }
  return std::nullopt;
}

bool id_sur(std::string_view id) {
  // Accepts 1 to 128 characters that start with an ASCII letter or digit and go on with letters,
  // digits, underscore, dot, colon or hyphen: a:b-1 passes, _x fails. The two names listed are
  // refused outright.
  if (id.empty() || id.size() > 128 || id == "constructor" || id == "prototype") return false;
  const auto alnum = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  if (!alnum(id.front())) return false;
  return std::all_of(id.begin(), id.end(),
                     [&](char c) { return alnum(c) || c == '_' || c == '.' || c == ':' || c == '-'; });
}

std::optional<RefusChamp> controler_fiche_equipe(std::string_view table, const JsonO& fiche,
                                                 const JsonO* stockee) {
  const JsonO* id = membre(fiche, "id");
  if (id == nullptr || !id->is_string() || !id_sur(id->get_ref<const std::string&>())) {
    return RefusChamp{std::string(message_id_invalide), {}};
  }
  const auto& tous = catalogue().champs;
  // For a table absent from the catalogue, module is end(), so every non-metadata key is refused
  // as unknown.
  const auto module = tous.find(table);
  for (const auto& [cle, v] : fiche.items()) {
    if (std::find(metadonnees.begin(), metadonnees.end(), cle) != metadonnees.end()) continue;
    const auto champ = module == tous.end() ? nullptr : [&]() -> const Champ* {
      const auto c = module->second.find(cle);
      return c == module->second.end() ? nullptr : &c->second;
    }();
    if (champ == nullptr) return RefusChamp{"Champ inconnu pour ce module : « " + cle + " ».", cle};
    // Null values and empty strings skip the type test, so a field can be cleared; a field missing
    // from the record is never required.
    if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) continue;
    // A value equal to the stored one is accepted unchanged, even when it would now fail
    // defaut_valeur.
    if (const JsonO* ancienne = stockee == nullptr ? nullptr : membre(*stockee, cle);
        ancienne != nullptr && *ancienne == v) {
      continue;
    }
    // The first failing key, in the record's iteration order, decides the refusal.
    if (const auto defaut = defaut_valeur(*champ, v)) {
      return RefusChamp{"Champ « " + champ->libelle + " » : " + std::string(*defaut), cle};
    }
  }
  return std::nullopt;
}

}  // namespace tolvex::lan
