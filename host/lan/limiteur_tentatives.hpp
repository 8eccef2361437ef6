// Freine la devinette des codes PIN et des codes d'invitation (6 chiffres) depuis le Wi-Fi.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tolvex::lan {

// `echecs` échecs bloquent une clé `premier_blocage_ms` ; chaque blocage suivant double,
// jusqu'à `blocage_maximal_ms`.
struct PolitiqueTentatives {
  unsigned echecs = 5;
  std::uint64_t premier_blocage_ms = 30'000;
  std::uint64_t blocage_maximal_ms = 15ULL * 60'000;
};

class LimiteurTentatives {
 public:
  explicit LimiteurTentatives(PolitiqueTentatives politique = {}) : politique_(politique) {}

  // Secondes (arrondies au-dessus) avant que la clé soit de nouveau acceptée, 0 si libre.
  std::uint64_t attente_s(const std::string& cle, std::uint64_t maintenant) const;
  void echec(const std::string& cle, std::uint64_t maintenant);
  void succes(const std::string& cle);

 private:
  struct Suivi {
    unsigned echecs = 0;
    std::uint64_t bloque_jusqu_a = 0;
    std::uint64_t prochain_blocage_ms = 0;
    std::uint64_t dernier_echec = 0;
  };
  void oublier_anciens(std::uint64_t maintenant);

  PolitiqueTentatives politique_;
  std::unordered_map<std::string, Suivi> suivis_;
};

// Clés qui ont déjà réussi (un appareil et son compte), les plus récentes d'abord gardées.
class ReussitesConnues {
 public:
  static constexpr std::size_t capacite = 4096;
  bool contient(const std::string& cle) const { return cles_.contains(cle); }
  void ajouter(const std::string& cle);

 private:
  std::unordered_set<std::string> cles_;
  std::deque<std::string> ordre_;
};

}  // namespace tolvex::lan
