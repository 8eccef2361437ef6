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

// Début du refus (503) d'une route dont le changement n'a pas pu être mis sur le disque.
inline constexpr std::string_view refus_disque =
    "L'appareil maître ne peut pas enregistrer son état sur le disque : ";

// <données locales>/TOLVEX/<identifiant_paquet nettoyé>/wifi_state.json ; absent sans dossier.
std::optional<std::filesystem::path> chemin_fichier_etat(
    const std::optional<std::filesystem::path>& dossier_donnees, const EtatWifi& etat);

// Écritures atomiques du fichier. Le contenu est pris sous le verrou du runtime ; une écriture
// n'en remplace jamais une plus récente, qu'elle soit immédiate ou différée. Le dernier échec
// reste visible du Propriétaire (document d'état) jusqu'à la prochaine écriture réussie.
class EcrivainEtat {
 public:
  explicit EcrivainEtat(std::optional<std::filesystem::path> dossier_donnees = std::nullopt)
      : dossier_(std::move(dossier_donnees)) {}
  ~EcrivainEtat();
  EcrivainEtat(const EcrivainEtat&) = delete;
  EcrivainEtat& operator=(const EcrivainEtat&) = delete;

  const std::optional<std::filesystem::path>& dossier() const { return dossier_; }
  // Sur le disque au retour ; faux quand il n'a pas pu y être mis (sans dossier de données,
  // rien n'est à mettre : vrai).
  bool ecrire(const EtatWifi& etat);
  // Écrit par un fil à part : la réponse n'attend pas le disque (activité des sessions).
  void ecrire_plus_tard(const EtatWifi& etat);
  // Revient quand aucune écriture différée n'attend ni n'est en cours (essais, arrêt propre).
  void attendre_ecritures();
  // Message du système du dernier échec d'écriture, vide quand la dernière a réussi.
  std::string erreur() const;

 private:
  struct Contenu {
    std::uint64_t generation = 0;
    std::filesystem::path chemin;
    std::string texte;
  };
  std::optional<Contenu> preparer(const EtatWifi& etat);
  bool ecrire_si_recent(const Contenu& contenu);
  void boucle();

  std::optional<std::filesystem::path> dossier_;
  std::uint64_t generation_ = 0;  // sous le verrou du runtime
  mutable std::mutex fichier_;    // garde ecrite_, erreur_ ; jamais tenu en prenant le verrou du runtime
  std::uint64_t ecrite_ = 0;
  std::string erreur_;
  std::mutex attente_;  // garde en_attente_, arret_, fil_
  std::condition_variable reveil_;
  std::condition_variable ecritures_finies_;
  std::optional<Contenu> en_attente_;
  bool en_cours_ = false;  // le fil écrit un contenu pris dans en_attente_
  bool arret_ = false;
  std::thread fil_;
};

// Contenu du fichier appliqué à l'état : sessions encore valables, opérations appliquées,
// révision (la plus grande), écritures pas encore tirées ; un texte invalide est ignoré.
void appliquer_fichier_etat(std::string_view texte, EtatWifi& etat, std::uint64_t maintenant);

// Relecture au démarrage ; un fichier absent, illisible ou invalide est ignoré. Les fichiers
// temporaires laissés par un arrêt brutal pendant une écriture sont retirés.
void relire_fichier_etat(const std::optional<std::filesystem::path>& dossier_donnees, EtatWifi& etat,
                         std::uint64_t maintenant);

}  // namespace tolvex::lan
