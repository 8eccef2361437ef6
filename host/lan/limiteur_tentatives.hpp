// Freine la devinette des codes PIN et des codes d'invitation (6 chiffres) depuis le Wi-Fi.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace tolvex::lan {

class LimiteurTentatives {
 public:
  static constexpr unsigned echecs_avant_blocage = 5;
  static constexpr std::uint64_t premier_blocage_ms = 30'000;
  static constexpr std::uint64_t blocage_maximal_ms = 15 * 60'000;

  // Secondes (arrondies au-dessus) avant que la clé soit de nouveau acceptée, 0 si libre.
  std::uint64_t attente_s(const std::string& cle, std::uint64_t maintenant) const;
  // Cinq échecs bloquent la clé 30 s ; chaque blocage suivant double, jusqu'à 15 minutes.
  void echec(const std::string& cle, std::uint64_t maintenant);
  void succes(const std::string& cle);

 private:
  struct Suivi {
    unsigned echecs = 0;
    std::uint64_t bloque_jusqu_a = 0;
    std::uint64_t prochain_blocage_ms = premier_blocage_ms;
    std::uint64_t dernier_echec = 0;
  };
  void oublier_anciens(std::uint64_t maintenant);

  std::unordered_map<std::string, Suivi> suivis_;
};

}  // namespace tolvex::lan
