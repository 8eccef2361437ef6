// Prises réseau TCP/UDP IPv4 du serveur local, selon le système (BSD sockets, Winsock ensuite).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tolvex::plateforme {

// Propriétaire unique d'une prise ; fermée à la destruction.
class Prise {
 public:
  Prise() = default;
  explicit Prise(std::intptr_t poignee) : poignee_(poignee) {}
  Prise(Prise&& autre) noexcept;
  Prise& operator=(Prise&& autre) noexcept;
  Prise(const Prise&) = delete;
  Prise& operator=(const Prise&) = delete;
  ~Prise();

  bool valide() const { return poignee_ != invalide; }
  std::intptr_t poignee() const { return poignee_; }
  void fermer();

  static constexpr std::intptr_t invalide = -1;

 private:
  std::intptr_t poignee_ = invalide;
};

// Écoute TCP sur 0.0.0.0:port (0 : port choisi par le système). Erreur : message du système.
std::expected<Prise, std::string> ouvrir_ecoute(std::uint16_t port);
std::expected<std::uint16_t, std::string> port_local(const Prise& prise);
std::expected<void, std::string> rendre_non_bloquante(Prise& prise);

struct ConnexionAcceptee {
  Prise prise;  // toujours en mode bloquant
  std::string adresse_pair;
};
// Attend au plus `delai` qu'une connexion se présente (faux : rien dans le délai, ou échec).
bool attendre_connexion(const Prise& ecoute, std::chrono::milliseconds delai);
enum class EchecAcceptation { aucune_en_attente, erreur };
std::expected<ConnexionAcceptee, EchecAcceptation> accepter(const Prise& ecoute);

// Connexion TCP bloquante vers ip:port (clients d'essai et bancs de mesure), depuis l'adresse
// locale `source` quand elle est donnée (un essai joue plusieurs pairs sur 127.x.y.z).
std::expected<Prise, std::string> connecter(std::string_view ip, std::uint16_t port,
                                            std::string_view source = {});

// Délais de lecture et d'écriture d'une prise bloquante.
bool regler_delais(Prise& prise, std::chrono::milliseconds delai);

// > 0 : octets reçus ; 0 : le pair a fermé ; < 0 : échec ou délai dépassé.
std::ptrdiff_t recevoir(Prise& prise, std::span<char> tampon);
bool envoyer_tout(Prise& prise, std::string_view octets);
// Fin d'envoi annoncée au pair (la lecture reste possible).
void terminer_envoi(Prise& prise);
// Coupe la connexion dans les deux sens depuis un autre fil : la lecture ou l'envoi en cours
// s'y termine aussitôt ; la prise reste à fermer par son propriétaire.
void couper(const Prise& prise);

// Adresse IPv4 locale qu'utiliserait une prise UDP « connectée » vers ip:port (aucun paquet
// n'est envoyé) ; absente quand une étape échoue.
std::optional<std::string> adresse_locale_vers(std::string_view ip, std::uint16_t port);

// Nom de la machine sur le réseau local (tel que le système le donne), vide s'il est illisible.
std::string nom_machine();

}  // namespace tolvex::plateforme
