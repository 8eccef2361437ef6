// Outils partagés des essais du serveur local : client HTTP minimal sur prise réelle, horloge
// réglable et serveur démarré sur 127.0.0.1 avec un snapshot d'essai.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "environnement_essai.hpp"
#include "json_wifi.hpp"
#include "plateforme/reseau.hpp"
#include "runtime_wifi.hpp"

namespace essai {

using tolvex::lan::JsonO;

struct ReponseRecue {
  int statut = 0;
  std::string ligne_etat;
  std::vector<std::string> entetes;  // lignes brutes, dans l'ordre
  std::string corps;
  JsonO json() const { return JsonO::parse(corps, nullptr, false); }
  std::string entete(std::string_view nom) const;
};

// Port libre au moment de l'appel (le système en choisit un).
std::uint16_t port_libre();

// Envoie les octets tels quels, lit jusqu'à la fermeture ; absente si le serveur ferme sans
// répondre.
std::optional<ReponseRecue> echanger(std::uint16_t port, std::string_view brut);

// Connexion au serveur depuis une autre adresse de la boucle locale (127.x.y.z) : un autre pair.
tolvex::plateforme::Prise connecter_depuis(std::string_view source, std::uint16_t port);
std::optional<ReponseRecue> echanger_depuis(std::string_view source, std::uint16_t port,
                                            std::string_view brut);
// Lit la réponse jusqu'à la fermeture.
std::optional<ReponseRecue> lire_reponse(tolvex::plateforme::Prise& prise);

std::string requete(std::string_view methode, std::string_view cible, std::string_view corps = {},
                    std::string_view jeton = {});

// Membre gzip décodé en entier (CRC et taille vérifiés), absent s'il est invalide ou suivi
// d'octets de trop.
std::optional<std::string> decompresser_gzip(std::string_view gz);

// Snapshot d'essai : comptes de chaque rôle, invitations, une table « dossiers ».
JsonO snapshot_essai();
inline const std::string pin_hash = std::string(64, 'a');
inline const std::string mdp_hash = std::string(64, 'b');

struct Horloge {
  std::shared_ptr<std::atomic<std::uint64_t>> ms =
      std::make_shared<std::atomic<std::uint64_t>>(1'750'000'000'000ULL);
  void avancer(std::uint64_t delta) { *ms += delta; }
  tolvex::lan::Horloge fonction() const {
    return [m = ms] { return m->load(); };
  }
};

// Runtime sur un dossier de données temporaire, démarré sur un port libre.
class ServeurEssai : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { runtime.reset(); }
  void redemarrer_runtime();  // nouveau runtime, même dossier : un redémarrage de l'hôte
  // Réglages propres à une suite (délais, plafonds), avant chaque création du runtime.
  virtual void ajuster(tolvex::lan::OptionsRuntime&) {}

  std::optional<ReponseRecue> envoyer(std::string_view methode, std::string_view cible,
                                      const JsonO& corps = nullptr, std::string_view jeton = {});
  // Connexion réussie de `identifiant` (PIN seul, ou PIN et mot de passe) ; renvoie le jeton.
  std::string connecter(std::string_view identifiant, bool avec_mdp = false);
  JsonO tirer() { return JsonO::parse(runtime->tirer()); }

  DossierTemporaire donnees;
  Horloge horloge;
  std::uint16_t port = 0;
  std::unique_ptr<tolvex::lan::RuntimeWifi> runtime;
};

}  // namespace essai
