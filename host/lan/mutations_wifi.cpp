#include "mutations_wifi.hpp"

#include <algorithm>
#include <string>

#include "horodatage.hpp"
#include "regles_ecriture.hpp"
#include "sessions_wifi.hpp"

namespace tolvex::lan {

namespace {

bool meme_id(const JsonO& element, const std::string& id) {
  const JsonO* v = membre(element, "id");
  return v != nullptr && v->is_string() && v->get_ref<const std::string&>() == id;
}

void retirer_tombstones(JsonO& tombstones, const std::string& table, const std::string& id) {
  tombstones.erase(
      std::remove_if(tombstones.begin(), tombstones.end(),
                     [&](const JsonO& t) { return texte_ou(t, "table") == table && meme_id(t, id); }),
      tombstones.end());
}

constexpr std::string_view version_invalide = "Version d'enregistrement invalide.";

Reponse conflit(const JsonO& stockee, std::uint64_t revision) {
  JsonO r = JsonO::object();
  r["ok"] = false;
  r["conflit"] = true;
  r["erreur"] = "Conflit de version : cette fiche a été modifiée ailleurs.";
  r["current"] = stockee;
  r["revision"] = revision;
  return reponse_json(409, r);
}

struct Ecriture {
  std::string table;
  std::string op_uuid;
  std::string utilisateur;
  std::string instant;
};

// Écriture acceptée : elle attend le Propriétaire dans la file, la révision avance et le
// fichier d'état (qui garde la file) est réécrit. Faux, sans rien changer, quand le fichier n'a
// pas pu être écrit : la réponse ne dit pas « acceptée » d'une écriture qu'un arrêt perdrait.
// `version_ecrasee` : version stockée qu'un téléphone a choisi de remplacer par la sienne (conflit
// réglé par « Garder ma version locale ») ; le Propriétaire en est prévenu.
bool mettre_en_file(ContexteWifi& ctx, const Ecriture& e, std::string_view type, std::string_view cle,
                    JsonO valeur, std::uint64_t version_ecrasee = 0) {
  JsonO mutation = JsonO::object();
  mutation["op_uuid"] = e.op_uuid;
  mutation["type"] = type;
  mutation["table"] = e.table;
  mutation[cle] = std::move(valeur);
  mutation["utilisateur"] = e.utilisateur;
  if (version_ecrasee != 0) mutation["version_ecrasee"] = version_ecrasee;
  auto& etat = ctx.etat;
  etat.file_mutations.push_back(std::move(mutation));
  ++etat.revision;
  etat.applied_op_uuids.push_back(e.op_uuid);
  if (!ctx.fichier.ecrire(etat)) {
    etat.file_mutations.erase(etat.file_mutations.end() - 1);
    --etat.revision;
    etat.applied_op_uuids.pop_back();
    return false;
  }
  if (etat.applied_op_uuids.size() > operations_gardees) {
    etat.applied_op_uuids.erase(
        etat.applied_op_uuids.begin(),
        etat.applied_op_uuids.end() - static_cast<std::ptrdiff_t>(operations_gardees));
  }
  return true;
}

Reponse disque_indisponible() {
  return reponse_erreur(503, std::string(refus_disque) + "écriture non acceptée, elle sera renvoyée.");
}

Reponse upsert(ContexteWifi& ctx, const JsonO& corps, const Ecriture& e) {
  const JsonO* record = membre(corps, "record");
  if (record == nullptr || !record->is_object()) return reponse_erreur(400, "Enregistrement manquant.");
  JsonO copie = *record;
  const std::string id = texte_ou(copie, "id");
  if (id.empty()) return reponse_erreur(400, "Identifiant d'enregistrement manquant.");
  const auto version_base = entier_membre(corps, "base_version");
  if (version_base && *version_base > version_maximale) return reponse_erreur(400, version_invalide);
  const bool force = est_vrai(corps, "force");

  auto& etat = ctx.etat;
  JsonO& lignes = etat.tables[e.table];
  if (lignes.is_null()) lignes = JsonO::array();
  // Le Propriétaire publie toujours des tableaux : autre chose ne peut pas recevoir l'écriture.
  if (!lignes.is_array()) return reponse_erreur(400, "Table inutilisable sur l'appareil maître.");
  const auto trouve =
      std::find_if(lignes.begin(), lignes.end(), [&](const JsonO& l) { return meme_id(l, id); });
  const JsonO* stockee = trouve == lignes.end() ? nullptr : &*trouve;
  if (auto refus = controler_fiche_equipe(e.table, copie, stockee)) {
    JsonO r = JsonO::object();
    r["ok"] = false;
    r["erreur"] = refus->message;
    if (!refus->champ.empty()) r["champ"] = refus->champ;
    return reponse_json(400, r);
  }
  std::uint64_t version = 1;
  std::uint64_t ecrasee = 0;
  std::string cree_le = e.instant;
  if (stockee != nullptr) {
    const std::uint64_t actuelle = entier_membre(*stockee, "version_enregistrement").value_or(1);
    // Sans version de départ, l'écriture ignore ce qui est stocké : c'est un conflit, même
    // quand l'opération a été oubliée de la mémoire des opérations appliquées.
    if (!version_base || (!force && *version_base < actuelle)) return conflit(*stockee, etat.revision);
    version = std::max(actuelle, *version_base) + 1;
    if (force) ecrasee = actuelle;
    if (version > version_maximale) return reponse_erreur(400, version_invalide);
    if (const JsonO* c = membre(*stockee, "cree_le"); c != nullptr && c->is_string()) {
      cree_le = c->get<std::string>();
    }
  }
  // Seul le chargeur d'exemples du Propriétaire marque une fiche d'exemple : l'équipe garde la
  // marque de la fiche stockée, et une fiche nouvelle n'en a pas.
  copie["est_exemple"] = stockee != nullptr && est_vrai(*stockee, "est_exemple");
  copie["version_enregistrement"] = version;
  copie["op_uuid"] = e.op_uuid;
  copie["cree_le"] = cree_le;
  copie["modifie_le"] = e.instant;
  copie["est_formation"] = false;
  if (!mettre_en_file(ctx, e, "upsert", "record", copie, ecrasee)) return disque_indisponible();
  if (trouve != lignes.end()) {
    *trouve = copie;
  } else {
    lignes.push_back(copie);
  }
  etat.tables_changees();
  retirer_tombstones(etat.tombstones, e.table, id);

  JsonO r = JsonO::object();
  r["ok"] = true;
  r["record"] = std::move(copie);
  r["revision"] = etat.revision;
  return reponse_json(200, r);
}

Reponse suppression(ContexteWifi& ctx, const JsonO& corps, const Ecriture& e) {
  const std::string id = texte_ou(corps, "id");
  if (id.empty()) return reponse_erreur(400, "Identifiant à supprimer manquant.");
  auto& etat = ctx.etat;
  // Seule une fiche servie peut être supprimée : un id inconnu ne laisse ni pierre tombale ni
  // écriture en file (il chasserait les vraies pierres tombales de la liste bornée).
  const auto lignes = etat.tables.find(e.table);
  const auto present = [&] {
    return lignes != etat.tables.end() && lignes->is_array() &&
           std::any_of(lignes->begin(), lignes->end(), [&](const JsonO& l) { return meme_id(l, id); });
  };
  if (!present())
    return reponse_erreur(404, "Fiche introuvable : elle a déjà été supprimée ou n'existe pas.");
  if (!mettre_en_file(ctx, e, "delete", "id", id)) return disque_indisponible();
  lignes->erase(
      std::remove_if(lignes->begin(), lignes->end(), [&](const JsonO& l) { return meme_id(l, id); }),
      lignes->end());
  etat.tables_changees();
  retirer_tombstones(etat.tombstones, e.table, id);
  JsonO tombstone = JsonO::object();
  tombstone["table"] = e.table;
  tombstone["id"] = id;
  tombstone["deleted_at"] = e.instant;
  tombstone["deleted_by"] = e.utilisateur;
  etat.tombstones.push_back(std::move(tombstone));
  if (etat.tombstones.size() > tombstones_gardees) {
    etat.tombstones.erase(etat.tombstones.begin(),
                          etat.tombstones.end() - static_cast<std::ptrdiff_t>(tombstones_gardees));
  }

  JsonO r = JsonO::object();
  r["ok"] = true;
  r["revision"] = etat.revision;
  return reponse_json(200, r);
}

}  // namespace

Reponse route_mutate(ContexteWifi& ctx, const Requete& requete, const JsonO& corps) {
  auto session = verifier_session(ctx, requete.jeton);
  if (!session) return session.error();
  const std::string role = texte_ou(session->compte, "role", "lecteur");
  const std::string type = texte_ou(corps, "type");
  Ecriture e{texte_ou(corps, "table"),
             texte_ou(corps, "op_uuid"),
             texte_ou(session->compte, "identifiant", "collab"),
             {}};

  if (auto refus = refus_role(role, type)) return reponse_erreur(403, *refus);
  // Corps tronqué à la limite : dire que la fiche est trop grosse, pas qu'il manque un paramètre.
  if (requete.corps.size() >= limite_corps) {
    return reponse_erreur(413, "Fiche trop volumineuse : une écriture ne peut pas dépasser 4 Mo.");
  }
  if (!est_table_module(e.table) || e.op_uuid.empty()) {
    return reponse_erreur(400, "Paramètres de mutation incomplets (table/op_uuid).");
  }
  const auto& appliquees = ctx.etat.applied_op_uuids;
  if (std::find(appliquees.begin(), appliquees.end(), e.op_uuid) != appliquees.end()) {
    JsonO r = JsonO::object();
    r["ok"] = true;
    r["idempotent"] = true;
    r["revision"] = ctx.etat.revision;
    return reponse_json(200, r);
  }
  e.instant = horodatage_utc(ctx.maintenant());
  if (type == "upsert") return upsert(ctx, corps, e);
  if (type == "delete") return suppression(ctx, corps, e);
  return reponse_erreur(400, "Type de mutation inconnu.");
}

}  // namespace tolvex::lan
