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

struct ContexteWifi {
  EtatWifi etat;
  LimiteurTentatives limiteur;
  Horloge horloge = horloge_systeme;
  std::optional<std::filesystem::path> dossier_donnees;  // absent : rien n'est persisté

  std::uint64_t maintenant() const { return horloge(); }
  void persister() const { ecrire_fichier_etat(dossier_donnees, etat); }
};

}  // namespace tolvex::lan
