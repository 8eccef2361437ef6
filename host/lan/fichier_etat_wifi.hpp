// Fichier d'état du serveur local (wifi_state.json) : sessions, opérations appliquées,
// révision, et écritures acceptées pas encore tirées par le Propriétaire.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "etat_wifi.hpp"

namespace tolvex::lan {

// <données locales>/TOLVEX/<identifiant_paquet nettoyé>/wifi_state.json ; absent sans dossier.
std::optional<std::filesystem::path> chemin_fichier_etat(
    const std::optional<std::filesystem::path>& dossier_donnees, const EtatWifi& etat);

// Écritures atomiques du fichier ; tout échec est ignoré (l'état en mémoire et la réponse n'en
// dépendent pas). Le contenu est pris sous le verrou du runtime ; une écriture n'en remplace
// jamais une plus récente, qu'elle soit immédiate ou différée.
class EcrivainEtat {
 public:
  explicit EcrivainEtat(std::optional<std::filesystem::path> dossier_donnees = std::nullopt)
      : dossier_(std::move(dossier_donnees)) {}
  ~EcrivainEtat();
  EcrivainEtat(const EcrivainEtat&) = delete;
  EcrivainEtat& operator=(const EcrivainEtat&) = delete;

  const std::optional<std::filesystem::path>& dossier() const { return dossier_; }
  // Sur le disque au retour (écritures acceptées : avant leur réponse 200).
  void ecrire(const EtatWifi& etat);
  // Écrit par un fil à part : la réponse n'attend pas le disque (sessions).
  void ecrire_plus_tard(const EtatWifi& etat);

 private:
  struct Contenu {
    std::uint64_t generation = 0;
    std::filesystem::path chemin;
    std::string texte;
  };
  std::optional<Contenu> preparer(const EtatWifi& etat);
  void ecrire_si_recent(const Contenu& contenu);
  void boucle();

  std::optional<std::filesystem::path> dossier_;
  std::uint64_t generation_ = 0;  // sous le verrou du runtime
  std::mutex fichier_;            // garde ecrite_ ; jamais tenu en prenant le verrou du runtime
  std::uint64_t ecrite_ = 0;
  std::mutex attente_;  // garde en_attente_, arret_, fil_
  std::condition_variable reveil_;
  std::optional<Contenu> en_attente_;
  bool arret_ = false;
  std::thread fil_;
};

// Contenu du fichier appliqué à l'état : sessions encore valables, opérations appliquées,
// révision (la plus grande), écritures pas encore tirées ; un texte invalide est ignoré.
void appliquer_fichier_etat(std::string_view texte, EtatWifi& etat, std::uint64_t maintenant);

// Relecture au démarrage ; un fichier absent, illisible ou invalide est ignoré.
void relire_fichier_etat(const std::optional<std::filesystem::path>& dossier_donnees, EtatWifi& etat,
                         std::uint64_t maintenant);

}  // namespace tolvex::lan
