// Runtime du serveur Wi-Fi local : un par processus, partagé par le pont de commandes, la
// boucle d'acceptation et les connexions sous un seul verrou.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "connexion_http.hpp"
#include "contexte_wifi.hpp"
#include "plateforme/reseau.hpp"
#include "service_statique.hpp"

namespace tolvex::lan {

struct OptionsRuntime {
  Horloge horloge = horloge_systeme;
  // Dossier des données locales de l'utilisateur ; absent : rien n'est lu ni écrit.
  std::optional<std::filesystem::path> dossier_donnees;
  std::filesystem::path dossier_secours = "../dist";
  // Au-delà, une connexion est fermée aussitôt : un voisin du Wi-Fi ne doit pas pouvoir
  // épuiser les fils du processus.
  std::size_t connexions_simultanees_max = 256;
  // Par adresse, bien en dessous du total : un voisin qui inonde ne prive pas les autres.
  std::size_t connexions_par_pair_max = 16;
  // Délai de toute une requête (en-tête et corps), quel que soit le débit du pair.
  std::chrono::milliseconds delai_requete = delai_connexion;
  // Corps en cours de lecture, toutes connexions confondues, et la part d'une seule adresse
  // (deux corps de 4 Mio).
  std::size_t corps_en_vol_max = 32ULL * 1024 * 1024;
  std::size_t corps_en_vol_par_pair_max = 8ULL * 1024 * 1024;
};

// Options du processus : horloge du système, dossier des données locales de la plateforme.
OptionsRuntime options_systeme();

class RuntimeWifi {
 public:
  explicit RuntimeWifi(OptionsRuntime options = options_systeme());
  ~RuntimeWifi();
  RuntimeWifi(const RuntimeWifi&) = delete;
  RuntimeWifi& operator=(const RuntimeWifi&) = delete;

  // Résultats : textes JSON des documents (état, tirage) ou texte d'erreur français.
  std::expected<std::string, std::string> demarrer(std::uint16_t port, std::string_view snapshot_json);
  // Ferme aussi les connexions en cours : revient en moins d'une seconde quoi que fassent
  // les pairs.
  void arreter();
  std::string etat();
  std::expected<std::string, std::string> maj_snapshot(std::string_view snapshot_json);
  // Changements depuis la publication précédente (appliquer_delta) ; mêmes résultats que
  // maj_snapshot.
  std::expected<std::string, std::string> maj_delta(std::string_view delta_json);
  std::string tirer();
  // Erreur : la révocation, faite en mémoire, n'a pas pu être écrite sur le disque.
  std::expected<void, std::string> revoquer(std::string_view jeton);

  // Pour les essais et les bancs, à la place d'une attente fixe : revient quand les écritures
  // différées du fichier d'état (activité des sessions) sont sur le disque.
  void attendre_ecritures_differees();
  // Connexions acceptées et pas encore terminées.
  std::size_t connexions_en_cours();

 private:
  std::string document_etat();  // sous verrou_
  void boucle_acceptation(plateforme::Prise ecoute);
  void lancer_connexion(plateforme::ConnexionAcceptee connexion);
  void servir(plateforme::ConnexionAcceptee& connexion);
  void fin_connexion(plateforme::ConnexionAcceptee& connexion);
  void couper_connexions();
  void attendre_connexions();

  std::mutex verrou_;  // garde ctx_
  ContexteWifi ctx_;
  const ServiceStatique statique_;
  std::atomic<bool> en_marche_{false};

  std::mutex cycle_;  // démarrage, arrêt et fil d'acceptation ; jamais pris sous verrou_
  std::thread fil_acceptation_;

  // Connexions vivantes (pour les couper à l'arrêt) et leur nombre par adresse.
  std::mutex verrou_connexions_;
  std::condition_variable connexions_terminees_;
  std::unordered_set<plateforme::ConnexionAcceptee*> vivantes_;
  std::unordered_map<std::string, std::size_t> par_pair_;
  const std::size_t connexions_max_;
  const std::size_t par_pair_max_;
  const std::chrono::milliseconds delai_requete_;
  BudgetCorps budget_;
};

}  // namespace tolvex::lan
