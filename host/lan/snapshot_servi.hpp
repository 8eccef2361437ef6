// Snapshot tel que servi aux collaborateurs : chaque table sérialisée une fois par changement et
// compressée au plus une fois, partagée d'un snapshot servi au suivant tant qu'elle ne change
// pas ; le tout lu par les connexions hors du verrou. Seul le compte de la session change d'une
// réponse à l'autre.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "gzip_http.hpp"
#include "json_wifi.hpp"

namespace tolvex::lan {

// Un morceau du document : son texte, et ce texte compressé au premier besoin.
class MorceauServi {
 public:
  explicit MorceauServi(std::string texte) : texte_(std::move(texte)) {}
  const std::string& texte() const { return texte_; }
  const SegmentDeflate& compresse() const;

 private:
  std::string texte_;
  mutable std::once_flag compression_;
  mutable SegmentDeflate compresse_;
};

// `"nom":[…]`, membre de l'objet `tables` du snapshot.
std::shared_ptr<const MorceauServi> morceau_table(const std::string& nom, const JsonO& lignes);

class SnapshotServi {
 public:
  // `tables` dans l'ordre des noms, comme l'objet JSON qu'elles forment.
  SnapshotServi(std::uint64_t revision, const JsonO& structure,
                std::vector<std::shared_ptr<const MorceauServi>> tables, const JsonO& tombstones);

  std::uint64_t revision() const { return revision_; }

  // { ok, revision, structure, compte, tables, tombstones }, compte déjà sérialisé.
  std::string en_clair(std::string_view compte) const;
  // Même document en gzip : chaque morceau est compressé une fois, la tête jamais.
  std::string gzip(std::string_view compte) const;
  // Étiquette faible : révision, génération de ce snapshot dans le processus, empreinte du compte.
  std::string etiquette(std::string_view compte) const;

 private:
  std::uint64_t revision_;
  std::string generation_;
  std::string debut_;  // jusqu'à "compte":
  std::vector<std::shared_ptr<const MorceauServi>> tables_;
  MorceauServi tombstones_;
};

}  // namespace tolvex::lan
