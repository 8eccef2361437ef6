// Données du serveur local partagées par la fenêtre et les connexions, sous un seul verrou.
#pragma once

#include <cstdint>
#include <memory>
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
  bool comptes_modifies = false;
  bool invitations_modifiees = false;

  // Snapshot servi, refait au premier GET après un changement (révision ou tables) : les
  // lectures des collaborateurs ne resérialisent rien tant que rien n'a changé.
  std::shared_ptr<const SnapshotServi> snapshot_servi();
  void tables_changees() { servi_.reset(); }

 private:
  std::shared_ptr<const SnapshotServi> servi_;
};

// Applique un document de snapshot (clés absentes ou mal typées : champ inchangé) ; rejoue la
// file des écritures acceptées sur les nouvelles tables ; révision + 1. Les anciennes valeurs
// restent dans `snapshot` : l'appelant les libère après avoir rendu le verrou.
void appliquer_snapshot(EtatWifi& etat, JsonO& snapshot);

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
