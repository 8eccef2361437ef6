// Tout ce que les routes de l'API modifient, à n'utiliser que sous le verrou du runtime.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "etat_wifi.hpp"
#include "fichier_etat_wifi.hpp"
#include "horloge.hpp"
#include "limiteur_tentatives.hpp"

namespace tolvex::lan {

// Freins des échecs de connexion et d'invitation. Un inconnu du Wi-Fi ne doit pas pouvoir
// bloquer l'appareil d'un utilisateur : les échecs comptent par (adresse, compte) et par
// adresse ; la limite par compte, lente, n'arrête que la devinette répartie sur beaucoup
// d'adresses et laisse passer un appareil qui a déjà réussi pour ce compte.
struct Freins {
  LimiteurTentatives par_pair_compte;  // 5 échecs : 30 s, puis le double, jusqu'à 15 min
  LimiteurTentatives par_pair{{10, 30'000, 15ULL * 60'000}};
  LimiteurTentatives par_compte{{20, 5ULL * 60'000, 60ULL * 60'000}};
  ReussitesConnues appareils_reconnus;  // clés (adresse, compte) d'une connexion réussie
  // Codes d'invitation : par adresse seulement. Un code deviné ne livre que le nom, le rôle et
  // le sel d'un compte (le premier accès exige encore le mot de passe et le PIN remis par le
  // Propriétaire) : un blocage de tout le serveur coûterait plus aux nouveaux venus qu'il ne
  // protège.
  LimiteurTentatives rejoindre_par_pair;
};

struct ContexteWifi {
  explicit ContexteWifi(std::optional<std::filesystem::path> dossier_donnees = std::nullopt,
                        Horloge h = horloge_systeme)
      : horloge(std::move(h)), fichier(std::move(dossier_donnees)) {}

  EtatWifi etat;
  Freins freins;
  Horloge horloge;
  EcrivainEtat fichier;  // sans dossier de données : rien n'est persisté

  std::uint64_t maintenant() const { return horloge(); }
};

}  // namespace tolvex::lan
