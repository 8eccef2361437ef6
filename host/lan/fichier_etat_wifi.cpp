/*
 * Saves part of the local server state (sessions, applied operation ids, revision and accepted
 * writes not yet pulled) to one JSON file and reads it back at startup. Each content is numbered
 * by a generation taken under the caller's lock. `ecrire` writes at once, while `ecrire_plus_tard`
 * leaves only the latest content to a background thread started on first use. Both go through
 * `ecrire_si_recent`, which, under its own mutex, skips any content older than the last one
 * written. On reading, leftover temporaries are removed first, then `appliquer_fichier_etat`
 * merges the file into the state.
 */
#include "fichier_etat_wifi.hpp"

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "nom_segment.hpp"
#include "plateforme/fichier_atomique.hpp"

namespace tolvex::lan {

namespace {

constexpr std::string_view cle_file = "mutations_en_attente";

// A mutation without `op_uuid` is never reported as present, so it is always taken back from the
// file.
bool contient_op(const JsonO& file, const JsonO& mutation) {
  const JsonO* op = membre(mutation, "op_uuid");
  if (op == nullptr) return false;
  for (const auto& m : file) {
    const JsonO* autre = membre(m, "op_uuid");
    if (autre != nullptr && *autre == *op) return true;
  }
  return false;
}

// Temporaires d'une écriture interrompue par un arrêt brutal (« wifi_state.json.XXXXXX »,
// « wifi_state.json.tmp-… » sous Windows).
void retirer_temporaires(const std::filesystem::path& chemin) {
  // The trailing dot and the length test match only names with something after the dot, such as
  // "wifi_state.json.a1B2c3", so the state file itself is kept.
  const std::string prefixe = chemin.filename().string() + ".";
  std::error_code ec;
  // A missing or unreadable directory, or any iteration error, ends the loop quietly.
  for (std::filesystem::directory_iterator it(chemin.parent_path(), ec), fin; !ec && it != fin;
       it.increment(ec)) {
    const std::string nom = it->path().filename().string();
    if (nom.size() > prefixe.size() && nom.starts_with(prefixe)) {
      std::error_code ignore;
      std::filesystem::remove(it->path(), ignore);
    }
  }
}

}  // namespace

std::optional<std::filesystem::path> chemin_fichier_etat(
    const std::optional<std::filesystem::path>& dossier_donnees, const EtatWifi& etat) {
  // Without a data directory there is no path, and the writers treat that as nothing to write.
  if (!dossier_donnees) return std::nullopt;
  return *dossier_donnees / "TOLVEX" / nettoyer_nom_segment(etat.identifiant_paquet, "com.tolvex.app") /
         "wifi_state.json";
}

// A deferred content still pending is written before the thread sees `arret_` with an empty slot
// and returns, so `join` waits for it.
EcrivainEtat::~EcrivainEtat() {
  {
    const std::lock_guard garde(attente_);
    arret_ = true;
  }
  reveil_.notify_all();
  if (fil_.joinable()) fil_.join();
}

// Must be called under the runtime lock, since it increments `generation_`.
std::optional<EcrivainEtat::Contenu> EcrivainEtat::preparer(const EtatWifi& etat) {
  auto chemin = chemin_fichier_etat(dossier_, etat);
  if (!chemin) return std::nullopt;
  JsonO doc = JsonO::object();
  doc["sessions"] = etat.sessions;
  doc["applied_op_uuids"] = etat.applied_op_uuids;
  doc["revision"] = etat.revision;
  doc[cle_file] = etat.file_mutations;
  // Pre-increment makes the first content generation 1, greater than the initial `ecrite_` of 0.
  return Contenu{++generation_, std::move(*chemin), serialiser(doc)};
}

bool EcrivainEtat::ecrire_si_recent(const Contenu& contenu) {
  const std::lock_guard garde(fichier_);
  // Example: an immediate write of generation 5 has finished, and the thread then takes generation
  // 4; it is skipped and reported as success.
  if (contenu.generation <= ecrite_) return true;  // un contenu plus récent, qui l'inclut, y est
  auto ecrit = plateforme::ecrire_fichier_atomique(contenu.chemin, contenu.texte);
  // `ecrite_` is left unchanged, so any later content, even of the same state, is still written.
  if (!ecrit) {
    erreur_ = std::move(ecrit.error());
    return false;
  }
  ecrite_ = contenu.generation;
  erreur_.clear();
  return true;
}

bool EcrivainEtat::ecrire(const EtatWifi& etat) {
  auto contenu = preparer(etat);
  // No path means no content, which gives true.
  return !contenu || ecrire_si_recent(*contenu);
}

std::string EcrivainEtat::erreur() const {
  const std::lock_guard garde(fichier_);
  return erreur_;
}

void EcrivainEtat::ecrire_plus_tard(const EtatWifi& etat) {
  auto contenu = preparer(etat);
  if (!contenu) return;
  {
    const std::lock_guard garde(attente_);
    en_attente_ = std::move(*contenu);  // remplace une demande plus ancienne pas encore écrite
    // The thread is created under `attente_`, so two concurrent callers cannot both start one.
    if (!fil_.joinable()) fil_ = std::thread(&EcrivainEtat::boucle, this);
  }
  reveil_.notify_one();
}

void EcrivainEtat::boucle() {
  std::unique_lock garde(attente_);
  for (;;) {
    reveil_.wait(garde, [this] { return en_attente_.has_value() || arret_; });
    if (!en_attente_) return;
    // The slot is emptied before unlocking so that new requests can fill it while this content is
    // on its way to disk.
    const Contenu contenu = std::move(*std::exchange(en_attente_, std::nullopt));
    // `en_cours_` tells `attendre_ecritures` that a write is still in flight even though the slot
    // is already empty; the lock is released during disk I/O so that `ecrire_plus_tard` does not
    // wait on the disk.
    en_cours_ = true;
    garde.unlock();
    ecrire_si_recent(contenu);
    garde.lock();
    en_cours_ = false;
    // The waiters are woken only when no newer request arrived during the write; otherwise the
    // loop goes on.
    if (!en_attente_) ecritures_finies_.notify_all();
  }
}

void EcrivainEtat::attendre_ecritures() {
  std::unique_lock garde(attente_);
  ecritures_finies_.wait(garde, [this] { return (!en_attente_ && !en_cours_) || arret_; });
}

void relire_fichier_etat(const std::optional<std::filesystem::path>& dossier_donnees, EtatWifi& etat,
                         std::uint64_t maintenant) {
  const auto chemin = chemin_fichier_etat(dossier_donnees, etat);
  if (!chemin) return;
  // Temporaries are removed before reading so that they do not pile up.
  retirer_temporaires(*chemin);
  std::ifstream f(*chemin, std::ios::binary);
  if (!f) return;
  const std::string texte{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  appliquer_fichier_etat(texte, etat, maintenant);
}

void appliquer_fichier_etat(std::string_view texte, EtatWifi& etat, std::uint64_t maintenant) {
  // `lire_corps_json` turns invalid text into an empty object, and a valid top-level non-object is
  // rejected here, so both leave the state untouched.
  const JsonO doc = lire_corps_json(texte);
  if (!doc.is_object()) return;

  if (const JsonO* sessions = membre(doc, "sessions"); sessions != nullptr && sessions->is_array()) {
    JsonO gardees = JsonO::array();
    for (const auto& s : *sessions) {
      // A session is kept only with a non-negative integer `expire_le_ms` strictly after now: an
      // expiry of 1000 with a current time of 1000 drops it.
      const auto fin = entier_membre(s, "expire_le_ms");
      if (!est_vrai(s, "revoquee") && fin && *fin > maintenant) gardees.push_back(s);
    }
    etat.sessions = std::move(gardees);
  }
  if (const JsonO* ops = membre(doc, "applied_op_uuids"); ops != nullptr && ops->is_array()) {
    // The list is replaced as a whole; non-string entries are skipped.
    etat.applied_op_uuids.clear();
    for (const auto& op : *ops) {
      if (op.is_string()) etat.applied_op_uuids.push_back(op.get<std::string>());
    }
  }
  // The revision never goes backwards: a file at 7 with a state at 3 gives 7, while a file at 2
  // keeps 3.
  if (const auto revision = entier_membre(doc, "revision"); revision && *revision > etat.revision) {
    etat.revision = *revision;
  }
  // Écritures acceptées avant un arrêt : elles reprennent leur place (les plus anciennes en
  // tête) et redeviennent visibles dans les tables servies.
  if (const JsonO* file = membre(doc, cle_file); file != nullptr && file->is_array()) {
    JsonO reprises = JsonO::array();
    for (const auto& m : *file) {
      // Entries whose `op_uuid` already sits in the in-memory queue are not taken twice.
      if (m.is_object() && !contient_op(etat.file_mutations, m)) reprises.push_back(m);
    }
    if (!reprises.empty()) {
      // The replayed writes become visible in the tables; then the queue is ordered file entries
      // first, so a state queue [C] and a file queue [A,B] give [A,B,C], and the served snapshot
      // is marked for rebuilding.
      for (const auto& m : reprises) rejouer_mutation(etat.tables, m);
      for (auto& m : etat.file_mutations) reprises.push_back(std::move(m));
      etat.file_mutations = std::move(reprises);
      etat.tables_changees();
    }
  }
}

}  // namespace tolvex::lan
