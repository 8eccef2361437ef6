/*
 * Builds the response bodies for one snapshot served to collaborators. The constructor serializes
 * everything up to `"compte":` once into `debut_`, and each table arrives as a shared
 * `MorceauServi`. For every reply, `en_clair` concatenates those pieces around the caller's
 * account JSON, which must already be serialized. `gzip` assembles the same document from each
 * piece's cached compressed segment plus the account-specific head. `etiquette` derives a weak tag
 * from the revision, a generation unique within the process and a hash of the account text.
 */
#include "snapshot_servi.hpp"

#include <atomic>
#include <cstdio>

#include "secrets.hpp"

namespace tolvex::lan {

namespace {

// Préfixe propre au processus : une révision revue après un redémarrage ne valide pas un
// ancien corps gardé par un collaborateur.
const std::string& epoque() {
  // The function-local static is initialised once, on first call, by the language's thread-safe
  // static initialisation. When `nouveau_jeton` yields nothing, the prefix falls back to sixteen
  // '0' characters.
  static const std::string e = nouveau_jeton().value_or(std::string(16, '0')).substr(0, 16);
  return e;
}

// The counter is atomic, so snapshots built concurrently still get distinct numbers: the first is
// the epoch, a dot, then 1.
std::string prochaine_generation() {
  static std::atomic<std::uint64_t> compteur{0};
  return epoque() + "." + std::to_string(++compteur);
}

// FNV-1a 64 bits : distingue les comptes servis sous une même génération.
std::uint64_t empreinte(std::string_view texte) {
  // These are the standard FNV-1a 64-bit offset basis and prime. The hash only tells account texts
  // apart and can collide.
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const unsigned char c : texte) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  return h;
}

}  // namespace

const SegmentDeflate& MorceauServi::compresse() const {
  // `call_once` runs the compression at most once, even with several connections reading at the
  // same time. Later calls return the cached segment.
  std::call_once(compression_, [this] { compresse_ = deflate_segment(texte_); });
  return compresse_;
}

std::shared_ptr<const MorceauServi> morceau_table(const std::string& nom, const JsonO& lignes) {
  // Serializing the name as a JSON string supplies the quotes and escaping, so the piece reads
  // `"nom":[…]`.
  std::string texte = serialiser(JsonO(nom));
  texte += ':';
  texte += serialiser(lignes);
  return std::make_shared<const MorceauServi>(std::move(texte));
}

SnapshotServi::SnapshotServi(std::uint64_t revision, const JsonO& structure,
                             std::vector<std::shared_ptr<const MorceauServi>> tables, const JsonO& tombstones)
    : revision_(revision),
      generation_(prochaine_generation()),
      tables_(std::move(tables)),
      tombstones_(serialiser(tombstones)) {
  debut_ = R"({"ok":true,"revision":)" + std::to_string(revision) + R"(,"structure":)" +
           serialiser(structure) + R"(,"compte":)";
}

namespace {

constexpr std::string_view ouverture_tables = R"(,"tables":{)";
constexpr std::string_view fermeture_tables = R"(},"tombstones":)";

}  // namespace

std::string SnapshotServi::en_clair(std::string_view compte) const {
  // This is the exact length, with one spare byte: `tables_.size()` reserves a comma per table
  // where n−1 are written, and the final 1 is the closing brace.
  std::size_t taille = debut_.size() + compte.size() + ouverture_tables.size() + tables_.size() +
                       fermeture_tables.size() + tombstones_.texte().size() + 1;
  for (const auto& t : tables_) taille += t->texte().size();
  std::string corps;
  corps.reserve(taille);
  corps += debut_;
  corps += compte;
  corps += ouverture_tables;
  for (std::size_t i = 0; i < tables_.size(); ++i) {
    if (i > 0) corps += ',';
    corps += tables_[i]->texte();
  }
  corps += fermeture_tables;
  corps += tombstones_.texte();
  corps += '}';
  return corps;
}

std::string SnapshotServi::gzip(std::string_view compte) const {
  std::string tete = debut_;
  tete += compte;
  tete += ouverture_tables;
  std::vector<PartieGzip> parties;
  // The parts are the head, n tables, n−1 commas, the tables closing, the tombstones and "}",
  // which makes 2n+3. The string views point into `tete`, which lives until `assembler_gzip`
  // returns.
  parties.reserve(2 * tables_.size() + 4);
  parties.emplace_back(std::string_view(tete));
  for (std::size_t i = 0; i < tables_.size(); ++i) {
    if (i > 0) parties.emplace_back(std::string_view(","));
    parties.emplace_back(&tables_[i]->compresse());
  }
  parties.emplace_back(fermeture_tables);
  parties.emplace_back(&tombstones_.compresse());
  parties.emplace_back(std::string_view("}"));
  return assembler_gzip(parties);
}

std::string SnapshotServi::etiquette(std::string_view compte) const {
  char hex[17];
  // The `%016llx` format zero-pads to 16 hex digits, and `hex` holds those plus the terminator.
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(empreinte(compte)));
  return "W/\"" + std::to_string(revision_) + "-" + generation_ + "-" + hex + "\"";
}

}  // namespace tolvex::lan
