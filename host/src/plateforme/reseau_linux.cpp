/*
 * Linux version of the TCP socket helpers that work on Prise handles, using IPv4 only. A server
 * opens a listening socket with ouvrir_ecoute and makes it non-blocking. It then waits for clients
 * with attendre_connexion and takes each one with accepter. Outgoing links come from connecter.
 * Each connection gets timeouts from regler_delais, is read with recevoir and written with
 * envoyer_tout, and is closed by terminer_envoi, couper or fermer. Address parsing, binding and
 * listening are left to the ipv4 helpers. Failures carry the strerror text of errno, read right
 * after the call that failed.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "plateforme/reseau.hpp"
#include "plateforme/reseau_ipv4.hpp"

namespace tolvex::plateforme {

namespace {

// Gives the C library message for an errno value. Callers pass errno straight after the failing
// call, so no later call can overwrite it.
std::string message_systeme(int code) {
  return std::strerror(code);
}

// On Linux the stored handle is exactly the descriptor returned by socket or accept4.
int fd(const Prise& p) {
  return static_cast<int>(p.poignee());
}

}  // namespace

// std::exchange marks the handle invalid before close runs, so a second call finds valide() false
// and does nothing.
void Prise::fermer() {
  if (valide()) ::close(static_cast<int>(std::exchange(poignee_, invalide)));
}

// SOCK_CLOEXEC keeps the listening socket out of any program started through exec.
std::expected<Prise, std::string> ouvrir_ecoute(std::uint16_t port) {
  Prise prise(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!prise.valide()) return std::unexpected(message_systeme(errno));
  // Réutiliser un port encore en TIME_WAIT après un arrêt ; sous Linux cela ne permet pas
  // d'écouter sur un port déjà écouté par un autre.
  const int oui = 1;
  ::setsockopt(fd(prise), SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
  // The result of setsockopt is not tested. Only the outcome of ipv4::ecouter decides success, and
  // its errno feeds the message.
  if (!ipv4::ecouter(fd(prise), port)) return std::unexpected(message_systeme(errno));
  return prise;
}

std::expected<std::uint16_t, std::string> port_local(const Prise& prise) {
  const auto a = ipv4::adresse_de(fd(prise));
  if (!a) return std::unexpected(message_systeme(errno));
  // sin_port is in network byte order: the bytes 0x1F 0x90 become 8080 after ntohs.
  return ntohs(a->sin_port);
}

std::expected<void, std::string> rendre_non_bloquante(Prise& prise) {
  // The current flags are read first and O_NONBLOCK is ORed in, so flags already set are kept. A
  // failure of either fcntl gives the errno text.
  const int drapeaux = ::fcntl(fd(prise), F_GETFL, 0);
  if (drapeaux < 0 || ::fcntl(fd(prise), F_SETFL, drapeaux | O_NONBLOCK) != 0) {
    return std::unexpected(message_systeme(errno));
  }
  return {};
}

bool attendre_connexion(const Prise& ecoute, std::chrono::milliseconds delai) {
  pollfd p{fd(ecoute), POLLIN, 0};
  // Waits up to delai for the listening socket to become readable, which means a connection is
  // queued. Both timeout (poll returns 0) and error (-1) give false. A negative delai waits
  // without limit.
  return ::poll(&p, 1, static_cast<int>(delai.count())) > 0;
}

std::expected<ConnexionAcceptee, EchecAcceptation> accepter(const Prise& ecoute) {
  sockaddr_in a{};
  socklen_t taille = sizeof a;
  // accept4 sans SOCK_NONBLOCK : la connexion est bloquante même si l'écoute ne l'est pas.
  const int c = ::accept4(fd(ecoute), reinterpret_cast<sockaddr*>(&a), &taille, SOCK_CLOEXEC);
  if (c < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      return std::unexpected(EchecAcceptation::aucune_en_attente);
    }
    return std::unexpected(EchecAcceptation::erreur);
  }
  // En-tête et corps partent en deux envois : sans TCP_NODELAY, Nagle et l'accusé de
  // réception différé du pair retarderaient la fin de chaque réponse.
  const int oui = 1;
  ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &oui, sizeof oui);
  // The peer address becomes text only for AF_INET. Any other family yields an empty string.
  return ConnexionAcceptee{Prise(c), a.sin_family == AF_INET ? ipv4::texte(a.sin_addr) : ""};
}

std::expected<Prise, std::string> connecter(std::string_view ip, std::uint16_t port,
                                            std::string_view source) {
  const auto a = ipv4::adresse(ip, port);
  const auto locale = ipv4::adresse(source.empty() ? "0.0.0.0" : source, 0);
  if (!a || !locale) return std::unexpected("Adresse IPv4 invalide");
  Prise prise(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!prise.valide()) return std::unexpected(message_systeme(errno));
  // With a source, lier must succeed before relier runs. The errno of whichever step failed feeds
  // the message.
  if ((!source.empty() && !ipv4::lier(fd(prise), *locale)) || !ipv4::relier(fd(prise), *a)) {
    return std::unexpected(message_systeme(errno));
  }
  return prise;
}

bool regler_delais(Prise& prise, std::chrono::milliseconds delai) {
  timeval tv{};
  // 2500 ms gives tv_sec 2 and tv_usec 500000. A zero delai means no limit. The result is true
  // only if both the receive and the send timeout are accepted.
  tv.tv_sec = static_cast<time_t>(delai.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((delai.count() % 1000) * 1000);
  return ::setsockopt(fd(prise), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0 &&
         ::setsockopt(fd(prise), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) == 0;
}

std::ptrdiff_t recevoir(Prise& prise, std::span<char> tampon) {
  for (;;) {
    // Returns the byte count, 0 once the peer has closed its side, or -1 with errno set. Only
    // EINTR is retried, so a signal does not look like an error.
    const auto n = ::recv(fd(prise), tampon.data(), tampon.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

bool envoyer_tout(Prise& prise, std::string_view octets) {
  while (!octets.empty()) {
    // MSG_NOSIGNAL : un pair parti ne doit pas tuer le processus par SIGPIPE.
    const auto n = ::send(fd(prise), octets.data(), octets.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    octets.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void terminer_envoi(Prise& prise) {
  ::shutdown(fd(prise), SHUT_WR);
}

void couper(const Prise& prise) {
  ::shutdown(fd(prise), SHUT_RDWR);
}

std::optional<std::string> adresse_locale_vers(std::string_view ip, std::uint16_t port) {
  const auto cible = ipv4::adresse(ip, port);
  if (!cible) return std::nullopt;
  // Returns nullopt if ip is not valid IPv4 text or no datagram socket can be created. Otherwise
  // it returns whatever ipv4::adresse_locale finds for the target.
  Prise prise(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!prise.valide()) return std::nullopt;
  return ipv4::adresse_locale(fd(prise), *cible);
}

std::string nom_machine() {
  char nom[256] = {};
  // gethostname is given one byte less than the zero-filled buffer, so the last byte stays 0 and
  // the name is terminated even when truncated. A failure gives an empty string.
  if (::gethostname(nom, sizeof nom - 1) != 0) return {};
  return nom;
}

}  // namespace tolvex::plateforme
