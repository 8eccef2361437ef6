// Snapshot tel que servi aux collaborateurs : sérialisé une fois par changement, compressé au
// plus une fois, partagé par les connexions qui le lisent hors du verrou. Seul le compte de la
// session change d'une réponse à l'autre.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "gzip_http.hpp"
#include "json_wifi.hpp"

namespace tolvex::lan {

class SnapshotServi {
 public:
  SnapshotServi(std::uint64_t revision, const JsonO& structure, const JsonO& tables, const JsonO& tombstones);

  std::uint64_t revision() const { return revision_; }

  // { ok, revision, structure, compte, tables, tombstones }, compte déjà sérialisé.
  std::string en_clair(std::string_view compte) const;
  // Même document en gzip ; la partie commune est compressée au premier appel seulement.
  std::string gzip(std::string_view compte) const;
  // Étiquette faible : révision, génération de ce snapshot dans le processus, empreinte du compte.
  std::string etiquette(std::string_view compte) const;

 private:
  std::uint64_t revision_;
  std::string generation_;
  std::string debut_;  // jusqu'à "compte":
  std::string fin_;    // après le compte : tables et tombstones
  mutable std::once_flag compression_;
  mutable DeflateFinal fin_compressee_;
};

}  // namespace tolvex::lan
