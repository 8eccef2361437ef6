/*
 * Keeps the served state of the local Wi-Fi server in step with JSON documents from the Owner.
 * appliquer_snapshot replaces everything from a full publication. appliquer_delta applies a
 * partial change only when its publication_base equals the current publication, and it validates
 * everything before touching the state. Both replay queued, not-yet-pulled mutations over the
 * incoming tables, and both increment revision. Tables are kept sorted by id string so partial
 * changes can use binary search. EtatWifi caches per-table pieces and a served snapshot keyed by
 * revision, which table_changee and tables_changees invalidate.
 */
#include "etat_wifi.hpp"

#include <algorithm>
#include <map>
#include <optional>

namespace tolvex::lan {

namespace {

// Only a string member is copied. A missing or non-string member leaves the previous value in
// place.
void copier_texte(const JsonO& snapshot, std::string_view cle, std::string& cible) {
  if (const JsonO* v = membre(snapshot, cle); v != nullptr && v->is_string()) {
    cible = v->get<std::string>();
  }
}

// Returns a mutable pointer only when the member's type matches exactly, so the caller can swap
// the value out of the document.
JsonO* membre_type(JsonO& snapshot, std::string_view cle, JsonO::value_t type) {
  if (!snapshot.is_object()) return nullptr;
  const auto it = snapshot.find(cle);
  return it != snapshot.end() && it->type() == type ? &*it : nullptr;
}

// The first account with a matching id decides the result. Later duplicates are never examined.
bool compte_actif_existe(const JsonO& comptes, const JsonO& compte_id) {
  for (const auto& c : comptes) {
    const JsonO* id = membre(c, "id");
    if (id != nullptr && *id == compte_id) return est_vrai(c, "actif");
  }
  return false;
}

bool meme_id(const JsonO& element, const JsonO& id) {
  const JsonO* v = membre(element, "id");
  return v != nullptr && *v == id;
}

// A missing or non-string id gives an empty view, which sorts before every real id.
std::string_view id_texte(const JsonO& ligne) {
  const JsonO* v = membre(ligne, "id");
  return v != nullptr && v->is_string() ? std::string_view(v->get_ref<const std::string&>())
                                        : std::string_view{};
}

bool avant(const JsonO& a, const JsonO& b) {
  return id_texte(a) < id_texte(b);
}

// Première ligne dont l'id n'est pas avant `id`, dans un tableau rangé par id.
JsonO::array_t::iterator place(JsonO::array_t& lignes, std::string_view id) {
  // Precondition: lignes is sorted by id_texte, otherwise lower_bound's answer is meaningless.
  return std::lower_bound(lignes.begin(), lignes.end(), id,
                          [](const JsonO& l, std::string_view i) { return id_texte(l) < i; });
}

bool present(JsonO::array_t& lignes, std::string_view id) {
  const auto it = place(lignes, id);
  return it != lignes.end() && id_texte(*it) == id;
}

// Replaces the first row with the same id, or inserts in order. For example, with rows a and c,
// posing b puts it between them.
void poser_rangee(JsonO::array_t& lignes, const JsonO& fiche) {
  const auto id = id_texte(fiche);
  const auto it = place(lignes, id);
  if (it != lignes.end() && id_texte(*it) == id) {
    *it = fiche;
  } else {
    lignes.insert(it, fiche);
  }
}

// Removes every row carrying the id, including duplicates. When the id is absent, debut equals fin
// and nothing is erased.
void retirer_rangee(JsonO::array_t& lignes, std::string_view id) {
  auto debut = place(lignes, id);
  auto fin = debut;
  while (fin != lignes.end() && id_texte(*fin) == id) ++fin;
  lignes.erase(debut, fin);
}

void ranger(JsonO::array_t& lignes) {
  // The sort is skipped when the rows are already ordered. Being stable, it keeps duplicate ids in
  // their original order, so poser_rangee replaces the earlier one.
  if (!std::is_sorted(lignes.begin(), lignes.end(), avant))
    std::stable_sort(lignes.begin(), lignes.end(), avant);
}

// Parties que le snapshot et le changement partiel remplacent de la même façon.
void appliquer_parties(EtatWifi& etat, JsonO& doc) {
  // swap leaves the old state value inside doc, so the document must not be reused as input
  // afterwards.
  if (auto* s = membre_type(doc, "structure", JsonO::value_t::object)) {
    std::swap(etat.structure, *s);
  }
  // Tant que le Propriétaire n'a pas tiré les comptes changés ici (premier accès), sa
  // publication ne doit pas les écraser.
  if (auto* c = membre_type(doc, "comptes", JsonO::value_t::array); c != nullptr && !etat.comptes_modifies) {
    std::swap(etat.comptes, *c);
    // Sessions are only flagged, never removed. sessions_actives later filters them out.
    for (auto& session : etat.sessions) {
      const JsonO* compte_id = membre(session, "compte_id");
      if (compte_id == nullptr || !compte_actif_existe(etat.comptes, *compte_id)) {
        session["revoquee"] = true;
      }
    }
  }
  if (auto* i = membre_type(doc, "invitations", JsonO::value_t::array);
      i != nullptr && !etat.invitations_modifiees) {
    std::swap(etat.invitations, *i);
  }
  // Tombstones have no modification guard and are always replaced when present as an array.
  if (auto* t = membre_type(doc, "tombstones", JsonO::value_t::array)) {
    std::swap(etat.tombstones, *t);
  }
}

// Changements d'une table dans un changement partiel, validés.
struct ChangementTable {
  std::string nom;
  // Pointers into the delta document, which must outlive the change list.
  const JsonO* poser = nullptr;
  const JsonO* retirer = nullptr;
  std::optional<std::uint64_t> nombre;
};

// Each element needs a non-empty string id. An empty array passes.
bool fiches_avec_id(const JsonO& v) {
  return v.is_array() && std::all_of(v.begin(), v.end(), [](const JsonO& f) { return !id_texte(f).empty(); });
}

bool ids(const JsonO& v) {
  return v.is_array() && std::all_of(v.begin(), v.end(), [](const JsonO& i) {
           return i.is_string() && !i.get_ref<const std::string&>().empty();
         });
}

std::string_view id_mutation(const JsonO& mutation) {
  // An upsert takes its id from its record, anything else from "id". The result is empty when the
  // id is missing or not a string.
  if (texte_ou(mutation, "type") == "upsert") {
    const JsonO* record = membre(mutation, "record");
    return record == nullptr ? std::string_view{} : id_texte(*record);
  }
  const JsonO* id = membre(mutation, "id");
  return id != nullptr && id->is_string() ? std::string_view(id->get_ref<const std::string&>())
                                          : std::string_view{};
}

bool file_touche(const JsonO& file, std::string_view table) {
  return std::any_of(file.begin(), file.end(), [&](const JsonO& m) { return texte_ou(m, "table") == table; });
}

}  // namespace

std::shared_ptr<const SnapshotServi> EtatWifi::snapshot_servi() {
  // Cache hit when no apply has bumped revision since the last build. Otherwise the snapshot is
  // rebuilt, reusing per-table pieces still in morceaux_ and building only those that were
  // invalidated.
  if (servi_ && servi_->revision() == revision) return servi_;
  std::vector<std::shared_ptr<const MorceauServi>> parties;
  if (tables.is_object()) {
    for (auto it = tables.begin(); it != tables.end(); ++it) {
      auto m = morceaux_.find(it.key());
      if (m == morceaux_.end()) m = morceaux_.emplace(it.key(), morceau_table(it.key(), it.value())).first;
      parties.push_back(m->second);
    }
  }
  servi_ = std::make_shared<const SnapshotServi>(revision, structure, std::move(parties), tombstones);
  return servi_;
}

void EtatWifi::tables_changees() {
  // Also forgets which tables were sorted, so the next delta sorts them again before searching.
  servi_.reset();
  morceaux_.clear();
  triees_.clear();
}

void EtatWifi::table_changee(const std::string& nom) {
  servi_.reset();
  morceaux_.erase(nom);
  triees_.erase(nom);
}

// An upsert with no record id never matches and is always appended. Appending ignores order, and
// appliquer_snapshot sorts afterwards. A delete removes all rows with the id. Any other type is
// ignored.
void rejouer_mutation(JsonO& tables, const JsonO& mutation) {
  const std::string table = texte_ou(mutation, "table");
  const std::string type = texte_ou(mutation, "type");
  if (!tables.is_object()) return;
  JsonO& lignes = tables[table];
  // A table absent from the document is created empty. A table present but not an array is left
  // untouched.
  if (lignes.is_null()) lignes = JsonO::array();
  if (!lignes.is_array()) return;
  if (type == "upsert") {
    const JsonO* record = membre(mutation, "record");
    if (record == nullptr) return;
    const JsonO* id = membre(*record, "id");
    for (auto& l : lignes) {
      if (id != nullptr && meme_id(l, *id)) {
        l = *record;
        return;
      }
    }
    lignes.push_back(*record);
  } else if (type == "delete") {
    const JsonO* id = membre(mutation, "id");
    if (id == nullptr) return;
    lignes.erase(
        std::remove_if(lignes.begin(), lignes.end(), [&](const JsonO& l) { return meme_id(l, *id); }),
        lignes.end());
  }
}

void appliquer_snapshot(EtatWifi& etat, JsonO& snapshot) {
  copier_texte(snapshot, "app_nom", etat.app_nom);
  copier_texte(snapshot, "app_version", etat.app_version);
  copier_texte(snapshot, "identifiant_paquet", etat.identifiant_paquet);
  appliquer_parties(etat, snapshot);
  // When tables is absent or not an object, the old tables are kept and no mutations are replayed.
  if (auto* t = membre_type(snapshot, "tables", JsonO::value_t::object)) {
    // Les écritures pas encore tirées restent visibles des autres collaborateurs.
    for (const auto& mutation : etat.file_mutations) rejouer_mutation(*t, mutation);
    std::swap(etat.tables, *t);
    // Caches are cleared before marquer_triee, because tables_changees also erases the sorted
    // marks.
    etat.tables_changees();
    // Rangées par id comme la copie du Propriétaire : les changements partiels suivants y
    // cherchent par dichotomie et donnent le même document qu'une publication complète.
    for (auto& [nom, lignes] : etat.tables.items()) {
      if (!lignes.is_array()) continue;
      ranger(lignes.get_ref<JsonO::array_t&>());
      etat.marquer_triee(nom);
    }
  }
  // A missing publication sets 0, and appliquer_delta then refuses every change until the next
  // full publication.
  etat.publication = entier_membre(snapshot, "publication").value_or(0);
  ++etat.revision;
}

// Changement partiel : { publication_base, publication, structure?, comptes?, invitations?,
// tombstones?, tables?: { nom: { poser?: [fiche], retirer?: [id], nombre? } } }, où `nombre` est
// le nombre de fiches de la table chez le Propriétaire après le changement. Tout est vérifié
// avant de rien toucher.
std::expected<void, std::string> appliquer_delta(EtatWifi& etat, JsonO& delta) {
  const auto invalide = [](std::string_view message) {
    return std::unexpected("Delta JSON invalide : " + std::string(message));
  };
  if (!delta.is_object()) return invalide("objet attendu");
  const auto base = entier_membre(delta, "publication_base");
  const auto numero = entier_membre(delta, "publication");
  // A publication_base of 0 passes here but always fails the check below, since a server at
  // publication 0 refuses deltas.
  if (!base || !numero || *numero == 0) {
    return invalide("« publication_base » et « publication » (entiers positifs) attendus");
  }
  if (const JsonO* s = membre(delta, "structure"); s != nullptr && !s->is_object()) {
    return invalide("« structure » doit être un objet");
  }
  for (const char* cle : {"comptes", "invitations", "tombstones"}) {
    if (const JsonO* v = membre(delta, cle); v != nullptr && !v->is_array()) {
      return invalide(std::string("« ") + cle + " » doit être un tableau");
    }
  }
  std::vector<ChangementTable> changements;
  if (const JsonO* tables = membre(delta, "tables")) {
    if (!tables->is_object()) return invalide("« tables » doit être un objet");
    for (const auto& [nom, c] : tables->items()) {
      const std::string table = "table « " + nom + " » : ";
      if (!c.is_object()) return invalide(table + "objet attendu");
      ChangementTable ch{nom, membre(c, "poser"), membre(c, "retirer"), entier_membre(c, "nombre")};
      if (ch.poser != nullptr && !fiches_avec_id(*ch.poser)) {
        return invalide(table + "« poser » doit être un tableau de fiches portant un id");
      }
      if (ch.retirer != nullptr && !ids(*ch.retirer))
        return invalide(table + "« retirer » doit être un tableau d'ids");
      // A nombre member that is present but not an integer is an error. A missing one simply skips
      // the count check.
      if (membre(c, "nombre") != nullptr && !ch.nombre)
        return invalide(table + "« nombre » doit être un entier");
      changements.push_back(std::move(ch));
    }
  }
  // For example, a server at publication 5 refuses a change based on 4 and asks for a full
  // publication.
  if (etat.publication == 0 || etat.publication != *base) {
    return std::unexpected("Publication complète requise : le serveur est à la publication " +
                           std::to_string(etat.publication) + ", ce changement part de la publication " +
                           std::to_string(*base) + ".");
  }

  // Contrôle des nombres sur des tables rangées (ranger ne change pas le document servi après
  // une publication) ; une table que la file touche encore peut légitimement différer.
  JsonO::array_t vide;
  for (const auto& c : changements) {
    JsonO::array_t* lignes = &vide;
    if (const auto it = etat.tables.find(c.nom); it != etat.tables.end()) {
      if (!it->is_array())
        return std::unexpected("Publication complète requise : table « " + c.nom + " » inutilisable.");
      lignes = &it->get_ref<JsonO::array_t&>();
      // Sorting happens even when the count check is skipped, because the apply loop below relies
      // on binary search.
      if (!etat.table_triee(c.nom)) {
        ranger(*lignes);
        etat.marquer_triee(c.nom);
      }
    }
    if (!c.nombre || file_touche(etat.file_mutations, c.nom)) continue;
    // Keys are views into the delta. poser is processed after retirer, so an id in both counts as
    // kept.
    std::map<std::string_view, bool> apres;
    if (c.retirer != nullptr) {
      for (const auto& id : *c.retirer) apres[id.get_ref<const std::string&>()] = false;
    }
    if (c.poser != nullptr) {
      for (const auto& f : *c.poser) apres[id_texte(f)] = true;
    }
    // Example: rows a, b, c; retirer [b, z]; poser [z, d]. This gives 3 − 1 (b) + 1 (z) + 1 (d) =
    // 4, which must equal nombre.
    std::int64_t nombre = static_cast<std::int64_t>(lignes->size());
    for (const auto& [id, garde] : apres)
      nombre += static_cast<int>(garde) - static_cast<int>(present(*lignes, id));
    if (nombre != static_cast<std::int64_t>(*c.nombre)) {
      return std::unexpected("Publication complète requise : la table « " + c.nom + " » aurait " +
                             std::to_string(nombre) + " fiches au lieu de " + std::to_string(*c.nombre) +
                             ".");
    }
  }

  // Reached only when every check has passed, so a rejected delta leaves the state without
  // changes, apart from table sorting.
  appliquer_parties(etat, delta);
  for (const auto& c : changements) {
    // A table new to the server is created empty.
    JsonO& entree = etat.tables[c.nom];
    if (entree.is_null()) entree = JsonO::array();
    auto& lignes = entree.get_ref<JsonO::array_t&>();
    std::set<std::string_view> touches;
    if (c.retirer != nullptr) {
      for (const auto& id : *c.retirer) {
        // Removals run before posts, so an id listed in both ends up posted.
        retirer_rangee(lignes, id.get_ref<const std::string&>());
        touches.insert(id.get_ref<const std::string&>());
      }
    }
    if (c.poser != nullptr) {
      for (const auto& f : *c.poser) {
        poser_rangee(lignes, f);
        touches.insert(id_texte(f));
      }
    }
    // Comme après une publication complète, les écritures encore en file passent par-dessus.
    for (const auto& m : etat.file_mutations) {
      // Only queued writes to rows the delta touched are replayed. Rows it did not touch keep the
      // result of earlier replays.
      if (texte_ou(m, "table") != c.nom || !touches.contains(id_mutation(m))) continue;
      if (texte_ou(m, "type") == "upsert") {
        // A touched id is never empty, because validation requires non-empty ids. A matching
        // upsert therefore always has a record.
        poser_rangee(lignes, *membre(m, "record"));
      } else if (texte_ou(m, "type") == "delete") {
        retirer_rangee(lignes, id_mutation(m));
      }
    }
    etat.table_changee(c.nom);
    // Must follow table_changee, which erases the sorted mark.
    etat.marquer_triee(c.nom);
  }
  etat.publication = *numero;
  ++etat.revision;
  return {};
}

std::uint64_t inactivite_ms(const JsonO& session, std::uint64_t maintenant) {
  const std::uint64_t depuis = entier_membre(session, "derniere_activite_ms").value_or(0);
  // A missing timestamp counts from 0, giving a huge inactivity. A timestamp ahead of maintenant
  // gives 0 instead of wrapping around.
  return depuis > maintenant ? 0 : maintenant - depuis;
}

JsonO sessions_actives(const JsonO& sessions, std::uint64_t maintenant) {
  JsonO actives = JsonO::array();
  for (const auto& s : sessions) {
    if (est_vrai(s, "revoquee")) continue;
    const auto fin = entier_membre(s, "expire_le_ms");
    // A session with no expiry counts as inactive, as does one whose expiry equals maintenant.
    if (!fin || *fin <= maintenant) continue;
    if (inactivite_ms(s, maintenant) > inactivite_maximale_ms) continue;
    actives.push_back(s);
  }
  return actives;
}

}  // namespace tolvex::lan
