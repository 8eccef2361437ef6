#include "snapshot_servi.hpp"

#include <atomic>
#include <cstdio>

#include "secrets.hpp"

namespace tolvex::lan {

namespace {

// Préfixe propre au processus : une révision revue après un redémarrage ne valide pas un
// ancien corps gardé par un collaborateur.
const std::string& epoque() {
  static const std::string e = nouveau_jeton().value_or(std::string(16, '0')).substr(0, 16);
  return e;
}

std::string prochaine_generation() {
  static std::atomic<std::uint64_t> compteur{0};
  return epoque() + "." + std::to_string(++compteur);
}

// FNV-1a 64 bits : distingue les comptes servis sous une même génération.
std::uint64_t empreinte(std::string_view texte) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const unsigned char c : texte) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  return h;
}

}  // namespace

SnapshotServi::SnapshotServi(std::uint64_t revision, const JsonO& structure, const JsonO& tables,
                             const JsonO& tombstones)
    : revision_(revision), generation_(prochaine_generation()) {
  debut_ = R"({"ok":true,"revision":)" + std::to_string(revision) + R"(,"structure":)" +
           serialiser(structure) + R"(,"compte":)";
  fin_ = R"(,"tables":)";
  fin_ += serialiser(tables);
  fin_ += R"(,"tombstones":)";
  fin_ += serialiser(tombstones);
  fin_ += '}';
}

std::string SnapshotServi::en_clair(std::string_view compte) const {
  std::string corps;
  corps.reserve(debut_.size() + compte.size() + fin_.size());
  corps += debut_;
  corps += compte;
  corps += fin_;
  return corps;
}

std::string SnapshotServi::gzip(std::string_view compte) const {
  std::call_once(compression_, [this] { fin_compressee_ = deflate_final(fin_); });
  std::string tete = debut_;
  tete += compte;
  return assembler_gzip(tete, fin_compressee_);
}

std::string SnapshotServi::etiquette(std::string_view compte) const {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(empreinte(compte)));
  return "W/\"" + std::to_string(revision_) + "-" + generation_ + "-" + hex + "\"";
}

}  // namespace tolvex::lan
