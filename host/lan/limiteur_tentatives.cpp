/*
 * Rate-limits failed attempts per key. After `politique_.echecs` failures a key is blocked, and
 * each later block lasts twice as long, up to the policy maximum. A success forgets the key, and a
 * key left quiet for 15 minutes starts over. The map is purged of stale keys once it reaches 4096
 * entries. `ReussitesConnues` is a bounded first-in, first-out set of keys.
 */
#include "limiteur_tentatives.hpp"

#include <algorithm>

namespace tolvex::lan {

namespace {

// Au-delà de ce silence, une clé libre repart de zéro.
constexpr std::uint64_t oubli_ms = 15ULL * 60'000;
// Nombre de clés suivies au-delà duquel les anciennes sont purgées (mémoire bornée).
constexpr std::size_t cles_avant_purge = 4096;

}  // namespace

std::uint64_t LimiteurTentatives::attente_s(const std::string& cle, std::uint64_t maintenant) const {
  const auto it = suivis_.find(cle);
  if (it == suivis_.end() || it->second.bloque_jusqu_a <= maintenant) return 0;
  // Rounded up to whole seconds: 1001 ms left gives 2.
  return (it->second.bloque_jusqu_a - maintenant + 999) / 1000;
}

void LimiteurTentatives::echec(const std::string& cle, std::uint64_t maintenant) {
  if (suivis_.size() >= cles_avant_purge) oublier_anciens(maintenant);
  auto& s = suivis_[cle];
  // Reset only when not blocked and both the last failure and the block end are more than 15
  // minutes old.
  if (s.bloque_jusqu_a <= maintenant && s.dernier_echec + oubli_ms < maintenant &&
      s.bloque_jusqu_a + oubli_ms < maintenant) {
    s = Suivi{};
  }
  if (s.prochain_blocage_ms == 0) s.prochain_blocage_ms = politique_.premier_blocage_ms;
  s.dernier_echec = maintenant;
  if (++s.echecs < politique_.echecs) return;
  s.echecs = 0;
  s.bloque_jusqu_a = maintenant + s.prochain_blocage_ms;
  // With a first block of 1000 and a maximum of 8000, successive blocks last 1000, 2000, 4000,
  // 8000, then 8000 ms.
  s.prochain_blocage_ms = std::min(s.prochain_blocage_ms * 2, politique_.blocage_maximal_ms);
}

void LimiteurTentatives::succes(const std::string& cle) {
  suivis_.erase(cle);
}

void ReussitesConnues::ajouter(const std::string& cle) {
  // A duplicate is ignored and keeps its old place in the eviction order.
  if (!cles_.insert(cle).second) return;
  ordre_.push_back(cle);
  if (ordre_.size() > capacite) {
    cles_.erase(ordre_.front());
    ordre_.pop_front();
  }
}

void LimiteurTentatives::oublier_anciens(std::uint64_t maintenant) {
  // Keys whose block and last failure are both more than 15 minutes past are dropped.
  std::erase_if(suivis_, [&](const auto& e) {
    return e.second.bloque_jusqu_a + oubli_ms < maintenant && e.second.dernier_echec + oubli_ms < maintenant;
  });
}

}  // namespace tolvex::lan
