#include "etat_wifi.hpp"

#include <algorithm>

namespace tolvex::lan {

namespace {

void copier_texte(const JsonO& snapshot, std::string_view cle, std::string& cible) {
  if (const JsonO* v = membre(snapshot, cle); v != nullptr && v->is_string()) {
    cible = v->get<std::string>();
  }
}

JsonO* membre_type(JsonO& snapshot, std::string_view cle, JsonO::value_t type) {
  if (!snapshot.is_object()) return nullptr;
  const auto it = snapshot.find(cle);
  return it != snapshot.end() && it->type() == type ? &*it : nullptr;
}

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

}  // namespace

std::shared_ptr<const SnapshotServi> EtatWifi::snapshot_servi() {
  if (!servi_ || servi_->revision() != revision) {
    servi_ = std::make_shared<const SnapshotServi>(revision, structure, tables, tombstones);
  }
  return servi_;
}

void rejouer_mutation(JsonO& tables, const JsonO& mutation) {
  const std::string table = texte_ou(mutation, "table");
  const std::string type = texte_ou(mutation, "type");
  if (!tables.is_object()) return;
  JsonO& lignes = tables[table];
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
  if (auto* s = membre_type(snapshot, "structure", JsonO::value_t::object)) {
    std::swap(etat.structure, *s);
  }
  // Tant que le Propriétaire n'a pas tiré les comptes changés ici (premier accès), son
  // snapshot ne doit pas les écraser.
  if (auto* c = membre_type(snapshot, "comptes", JsonO::value_t::array);
      c != nullptr && !etat.comptes_modifies) {
    std::swap(etat.comptes, *c);
    for (auto& session : etat.sessions) {
      const JsonO* compte_id = membre(session, "compte_id");
      if (compte_id == nullptr || !compte_actif_existe(etat.comptes, *compte_id)) {
        session["revoquee"] = true;
      }
    }
  }
  if (auto* i = membre_type(snapshot, "invitations", JsonO::value_t::array);
      i != nullptr && !etat.invitations_modifiees) {
    std::swap(etat.invitations, *i);
  }
  if (auto* t = membre_type(snapshot, "tables", JsonO::value_t::object)) {
    // Les écritures pas encore tirées restent visibles des autres collaborateurs.
    for (const auto& mutation : etat.file_mutations) rejouer_mutation(*t, mutation);
    std::swap(etat.tables, *t);
    etat.tables_changees();
  }
  if (auto* t = membre_type(snapshot, "tombstones", JsonO::value_t::array)) {
    std::swap(etat.tombstones, *t);
  }
  ++etat.revision;
}

std::uint64_t inactivite_ms(const JsonO& session, std::uint64_t maintenant) {
  const std::uint64_t depuis = entier_membre(session, "derniere_activite_ms").value_or(0);
  return depuis > maintenant ? 0 : maintenant - depuis;
}

JsonO sessions_actives(const JsonO& sessions, std::uint64_t maintenant) {
  JsonO actives = JsonO::array();
  for (const auto& s : sessions) {
    if (est_vrai(s, "revoquee")) continue;
    const auto fin = entier_membre(s, "expire_le_ms");
    if (!fin || *fin <= maintenant) continue;
    if (inactivite_ms(s, maintenant) > inactivite_maximale_ms) continue;
    actives.push_back(s);
  }
  return actives;
}

}  // namespace tolvex::lan
