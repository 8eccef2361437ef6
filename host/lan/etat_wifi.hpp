// Données du serveur local partagées par la fenêtre et les connexions, sous un seul verrou.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "json_wifi.hpp"
#include "snapshot_servi.hpp"

namespace tolvex::lan {

inline constexpr std::uint16_t port_wifi_defaut = 47820;

struct EtatWifi {
  std::string app_nom = "TOLVEX";
  std::string app_version = "1.2.0";
  std::string identifiant_paquet = "com.tolvex.app";
  JsonO structure = JsonO::object();
  JsonO comptes = JsonO::array();
  JsonO invitations = JsonO::array();
  JsonO tombstones = JsonO::array();
  JsonO tables = JsonO::object();  // nom de table -> tableau d'enregistrements
  JsonO sessions = JsonO::array();
  JsonO file_mutations = JsonO::array();      // acceptées, pas encore tirées
  std::vector<std::string> applied_op_uuids;  // du plus ancien au plus récent
  std::string ip = "127.0.0.1";
  std::uint16_t port = port_wifi_defaut;
  std::uint64_t revision = 1;
  // Numéro de la dernière publication du Propriétaire appliquée ; 0 : aucune, ou une publication
  // non numérotée (un changement partiel est alors refusé).
  std::uint64_t publication = 0;
  bool comptes_modifies = false;
  bool invitations_modifiees = false;

  // Snapshot servi, refait au premier GET après un changement (révision ou tables) : les
  // lectures des collaborateurs ne resérialisent rien tant que rien n'a changé, et seules les
  // tables changées depuis le précédent le sont. Tout changement d'une table doit le signaler.
  std::shared_ptr<const SnapshotServi> snapshot_servi();
  void tables_changees();
  void table_changee(const std::string& nom);

  // Tables servies rangées par id (après une publication) : les changements partiels y
  // cherchent par dichotomie.
  bool table_triee(const std::string& nom) const { return triees_.contains(nom); }
  void marquer_triee(const std::string& nom) { triees_.insert(nom); }

 private:
  std::shared_ptr<const SnapshotServi> servi_;
  std::map<std::string, std::shared_ptr<const MorceauServi>, std::less<>> morceaux_;
  std::set<std::string, std::less<>> triees_;
};

// Applique un document de snapshot (clés absentes ou mal typées : champ inchangé) ; rejoue la
// file des écritures acceptées sur les nouvelles tables ; révision + 1. Les anciennes valeurs
// restent dans `snapshot` : l'appelant les libère après avoir rendu le verrou.
void appliquer_snapshot(EtatWifi& etat, JsonO& snapshot);

// Applique les changements publiés depuis la publication `publication_base` (voir
// appliquer_delta dans etat_wifi.cpp). Erreur « Delta JSON invalide : … » pour un document mal
// formé, « Publication complète requise : … » quand il ne part pas de l'état servi ; dans les
// deux cas rien n'a changé. Les anciennes valeurs restent dans `delta`.
std::expected<void, std::string> appliquer_delta(EtatWifi& etat, JsonO& delta);

// Rejoue une écriture (upsert ou delete) sur les tables servies.
void rejouer_mutation(JsonO& tables, const JsonO& mutation);

// Sessions non révoquées, non expirées et actives depuis 5 minutes au plus, dans l'ordre.
JsonO sessions_actives(const JsonO& sessions, std::uint64_t maintenant);

// Inactivité d'une session : maintenant moins sa dernière activité (0 si elle est dans le
// futur ; une session sans dernière activité est inactive depuis 1970).
std::uint64_t inactivite_ms(const JsonO& session, std::uint64_t maintenant);

inline constexpr std::uint64_t inactivite_maximale_ms = 300'000;
inline constexpr std::uint64_t duree_session_ms = 86'400'000;

}  // namespace tolvex::lan
