/*
 * Windows version of the same socket helpers, built on Winsock 2.2, which is started once per
 * process before the first socket or host-name lookup. Sockets are made without handle
 * inheritance, so processes launched later do not keep them open. Listening sockets claim their
 * port exclusively. Accepted sockets are put back in blocking mode so the timeouts from
 * regler_delais take effect. Lengths handed to recv and send are capped at INT_MAX because Winsock
 * takes int sizes. Error texts come from WSAGetLastError through message_systeme.
 */
#include <winsock2.h>
// Après winsock2.h : il doit précéder windows.h.
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <utility>

#include "plateforme/reseau.hpp"
#include "plateforme/reseau_ipv4.hpp"
#include "plateforme/texte_windows.hpp"

namespace tolvex::plateforme {

namespace {

// Winsock démarré une fois pour tout le processus, avant la première prise.
void demarrer_winsock() {
  static std::once_flag une_fois;
  // call_once runs WSAStartup a single time, even when several threads create their first socket
  // at once. MAKEWORD(2, 2) asks for Winsock version 2.2.
  std::call_once(une_fois, [] {
    WSADATA donnees;
    WSAStartup(MAKEWORD(2, 2), &donnees);
  });
}

std::string erreur_reseau() {
  // Must run right after the failing Winsock call, since WSAGetLastError reports the last error of
  // the calling thread.
  return message_systeme(static_cast<DWORD>(WSAGetLastError()));
}

SOCKET s(const Prise& p) {
  // The Winsock SOCKET value is stored as intptr_t in the handle. The static_assert below ties
  // Prise::invalide to INVALID_SOCKET.
  return static_cast<SOCKET>(p.poignee());
}

// Une prise non héritée par les processus lancés ensuite (ShellExecute).
Prise nouvelle_prise(int type, int protocole) {
  demarrer_winsock();
  // WSA_FLAG_NO_HANDLE_INHERIT is what keeps the socket out of child processes.
  // WSA_FLAG_OVERLAPPED gives the same kind of socket that socket() creates.
  const SOCKET brute =
      WSASocketW(AF_INET, type, protocole, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  // INVALID_SOCKET is mapped to Prise::invalide, so valide() is the only test callers need.
  return Prise(brute == INVALID_SOCKET ? Prise::invalide : static_cast<std::intptr_t>(brute));
}

bool mode_bloquant(SOCKET prise, bool bloquant) {
  // FIONBIO turns on non-blocking mode for a nonzero value, hence the inversion: bloquant true
  // sends 0.
  u_long non_bloquant = bloquant ? 0 : 1;
  return ioctlsocket(prise, FIONBIO, &non_bloquant) == 0;
}

}  // namespace

// If the invalid marker differed from INVALID_SOCKET, a failed socket would be stored as a value
// that valide() accepts.
static_assert(Prise::invalide == static_cast<std::intptr_t>(INVALID_SOCKET));

void Prise::fermer() {
  // A Winsock socket must be ended with closesocket. The exchange makes repeated calls do nothing.
  if (valide()) ::closesocket(static_cast<SOCKET>(std::exchange(poignee_, invalide)));
}

std::expected<Prise, std::string> ouvrir_ecoute(std::uint16_t port) {
  Prise prise = nouvelle_prise(SOCK_STREAM, IPPROTO_TCP);
  if (!prise.valide()) return std::unexpected(erreur_reseau());
  // Sous Windows, SO_REUSEADDR permettrait de voler un port déjà écouté : l'exclusivité garantit
  // au contraire qu'un port occupé est refusé, et le démarrage passe au suivant.
  const BOOL oui = TRUE;
  ::setsockopt(s(prise), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&oui), sizeof oui);
  // With exclusive use set, a port that is already taken makes ipv4::ecouter fail here, and its
  // text comes from WSAGetLastError.
  if (!ipv4::ecouter(s(prise), port)) return std::unexpected(erreur_reseau());
  return prise;
}

std::expected<std::uint16_t, std::string> port_local(const Prise& prise) {
  const auto a = ipv4::adresse_de(s(prise));
  if (!a) return std::unexpected(erreur_reseau());
  return ntohs(a->sin_port);
}

std::expected<void, std::string> rendre_non_bloquante(Prise& prise) {
  if (!mode_bloquant(s(prise), false)) return std::unexpected(erreur_reseau());
  return {};
}

bool attendre_connexion(const Prise& ecoute, std::chrono::milliseconds delai) {
  // POLLRDNORM on a listening socket signals a pending connection. Both timeout and WSAPoll
  // failure give false.
  WSAPOLLFD p{s(ecoute), POLLRDNORM, 0};
  return WSAPoll(&p, 1, static_cast<INT>(delai.count())) > 0;
}

std::expected<ConnexionAcceptee, EchecAcceptation> accepter(const Prise& ecoute) {
  sockaddr_in a{};
  int taille = sizeof a;
  const SOCKET c = ::accept(s(ecoute), reinterpret_cast<sockaddr*>(&a), &taille);
  if (c == INVALID_SOCKET) {
    // WSAEWOULDBLOCK means the non-blocking listener has no connection queued.
    if (WSAGetLastError() == WSAEWOULDBLOCK) return std::unexpected(EchecAcceptation::aucune_en_attente);
    return std::unexpected(EchecAcceptation::erreur);
  }
  Prise connexion(static_cast<std::intptr_t>(c));
  // Sous Windows la prise acceptée hérite du mode non bloquant de l'écoute : la connexion doit
  // redevenir bloquante pour que ses délais de lecture et d'écriture s'appliquent.
  if (!mode_bloquant(c, true)) return std::unexpected(EchecAcceptation::erreur);
  // accept has no flag to block inheritance, so it is cleared here to match sockets made by
  // nouvelle_prise. The result of this call is not checked.
  SetHandleInformation(reinterpret_cast<HANDLE>(c), HANDLE_FLAG_INHERIT, 0);
  // En-tête et corps partent en deux envois : sans TCP_NODELAY, Nagle et l'accusé de
  // réception différé du pair retarderaient la fin de chaque réponse.
  const BOOL oui = TRUE;
  ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&oui), sizeof oui);
  // connexion is a named local, so it must be moved into the result.
  return ConnexionAcceptee{std::move(connexion), a.sin_family == AF_INET ? ipv4::texte(a.sin_addr) : ""};
}

std::expected<Prise, std::string> connecter(std::string_view ip, std::uint16_t port,
                                            std::string_view source) {
  const auto a = ipv4::adresse(ip, port);
  // Same flow as on Linux: both addresses are checked first, and binding happens only with an
  // explicit source.
  const auto locale = ipv4::adresse(source.empty() ? "0.0.0.0" : source, 0);
  if (!a || !locale) return std::unexpected("Adresse IPv4 invalide");
  Prise prise = nouvelle_prise(SOCK_STREAM, IPPROTO_TCP);
  if (!prise.valide()) return std::unexpected(erreur_reseau());
  if ((!source.empty() && !ipv4::lier(s(prise), *locale)) || !ipv4::relier(s(prise), *a)) {
    return std::unexpected(erreur_reseau());
  }
  return prise;
}

bool regler_delais(Prise& prise, std::chrono::milliseconds delai) {
  // Winsock takes these timeouts as a DWORD count of milliseconds, so no timeval is built. 0 means
  // no limit.
  const DWORD ms = static_cast<DWORD>(delai.count());
  return ::setsockopt(s(prise), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms) ==
             0 &&
         ::setsockopt(s(prise), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms) == 0;
}

std::ptrdiff_t recevoir(Prise& prise, std::span<char> tampon) {
  // Buffers larger than INT_MAX are filled at most partly, which callers of recv already handle.
  // SOCKET_ERROR becomes -1 to match the Linux return, and the reason stays in WSAGetLastError.
  const int taille = static_cast<int>(std::min<std::size_t>(tampon.size(), INT_MAX));
  const int n = ::recv(s(prise), tampon.data(), taille, 0);
  return n == SOCKET_ERROR ? -1 : n;
}

bool envoyer_tout(Prise& prise, std::string_view octets) {
  while (!octets.empty()) {
    // Each pass offers at most INT_MAX bytes and drops the part accepted. No flag is needed
    // against SIGPIPE, which Windows does not raise for sockets.
    const int taille = static_cast<int>(std::min<std::size_t>(octets.size(), INT_MAX));
    const int n = ::send(s(prise), octets.data(), taille, 0);
    if (n == SOCKET_ERROR || n == 0) return false;
    octets.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void terminer_envoi(Prise& prise) {
  ::shutdown(s(prise), SD_SEND);
}

void couper(const Prise& prise) {
  ::shutdown(s(prise), SD_BOTH);
}

std::optional<std::string> adresse_locale_vers(std::string_view ip, std::uint16_t port) {
  const auto cible = ipv4::adresse(ip, port);
  if (!cible) return std::nullopt;
  // Going through nouvelle_prise also makes sure Winsock is started before this socket is created.
  Prise prise = nouvelle_prise(SOCK_DGRAM, IPPROTO_UDP);
  if (!prise.valide()) return std::nullopt;
  return ipv4::adresse_locale(s(prise), *cible);
}

std::string nom_machine() {
  // gethostname is a Winsock call, and this function can run before any socket exists.
  demarrer_winsock();
  char nom[256] = {};
  if (::gethostname(nom, static_cast<int>(sizeof nom) - 1) != 0) return {};
  return nom;
}

}  // namespace tolvex::plateforme
