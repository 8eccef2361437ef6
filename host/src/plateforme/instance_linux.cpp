/*
 * Linux side of the exclusive profile. An exclusive `flock` on `instance.verrou` in the data
 * folder decides which copy holds the profile. That copy listens on an abstract Unix socket named
 * from the uid and a hash of the folder path. A later copy that fails to take the lock connects
 * there and waits for a one-byte reply, retrying every 100 ms until `delai` runs out. Sockets from
 * another uid are ignored on both sides.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>

#include "plateforme/instance_linux.hpp"

namespace fs = std::filesystem;

namespace tolvex::plateforme {

// Owns both descriptors; closing `verrou` in the destructor releases the `flock`.
struct ProfilExclusif::Etat {
  IssueProfil issue = IssueProfil::premiere;
  int verrou = -1;  // tenu par flock tant que la copie vit ; le noyau le lâche à sa mort
  // Listening socket of the copy holding the profile, or -1 when none could be opened or the
  // profile belongs to another copy.
  int ecoute = -1;

  ~Etat() {
    if (ecoute >= 0) ::close(ecoute);
    if (verrou >= 0) ::close(verrou);
  }
};

namespace {

std::unexpected<std::string> echec_systeme(std::string_view quoi) {
  return std::unexpected(std::string(quoi) + " : " + std::strerror(errno));
}

// Nom abstrait (sans fichier, libéré à la mort du processus) propre à l'utilisateur et au dossier :
// deux profils d'un même utilisateur ne se gênent pas.
sockaddr_un adresse_ecoute(const fs::path& dossier, socklen_t& longueur) {
  std::uint64_t empreinte = 1469598103934665603ULL;  // FNV-1a 64 bits
  for (const unsigned char c : dossier.string()) {
    empreinte = (empreinte ^ c) * 1099511628211ULL;
  }
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  // `adresse{}` left `sun_path[0]` at zero, which makes the name abstract; the text starts at byte
  // 1.
  const int n = std::snprintf(adresse.sun_path + 1, sizeof adresse.sun_path - 1, "tolvex-orsenne-%u-%016llx",
                              static_cast<unsigned>(::getuid()), static_cast<unsigned long long>(empreinte));
  // Abstract names are not null-terminated and trailing zeros would count as part of the name, so
  // the length covers only the bytes written. If `n` is 40, the length is the offset of `sun_path`
  // plus 41.
  longueur = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<std::size_t>(n));
  return adresse;
}

bool meme_utilisateur(int prise) {
  ucred pair{};
  socklen_t taille = sizeof pair;
  // `SO_PEERCRED` gives the peer process's uid; only a peer with the same uid as this process
  // passes.
  return ::getsockopt(prise, SOL_SOCKET, SO_PEERCRED, &pair, &taille) == 0 && pair.uid == ::getuid();
}

int ouvrir_ecoute(const sockaddr_un& adresse, socklen_t longueur) {
  // Non-blocking, so `accept4` fails with `EAGAIN` once no request is pending, which ends the loop
  // in `accepter_demande`.
  const int prise = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (prise < 0) return -1;
  // `bind` fails when the abstract name is already in use, and the caller then runs without a
  // listener.
  if (::bind(prise, reinterpret_cast<const sockaddr*>(&adresse), longueur) != 0 || ::listen(prise, 8) != 0) {
    ::close(prise);
    return -1;
  }
  return prise;
}

// Demande à la copie qui écoute de montrer sa fenêtre ; vrai quand elle l'a fait avant `limite`.
bool demander_premier_plan(const sockaddr_un& adresse, socklen_t longueur,
                           std::chrono::steady_clock::time_point limite) {
  const int prise = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (prise < 0) return false;
  bool montree = false;
  if (::connect(prise, reinterpret_cast<const sockaddr*>(&adresse), longueur) == 0 &&
      meme_utilisateur(prise)) {
    for (;;) {
      // The remaining time is recomputed on each pass, so retrying after `EINTR` never waits past
      // `limite`.
      const auto reste =
          std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
      if (reste.count() <= 0) break;
      pollfd attente{prise, POLLIN, 0};
      const int r = ::poll(&attente, 1, static_cast<int>(reste.count()));
      if (r < 0 && errno == EINTR) continue;
      char octet = 0;
      // Only one byte read counts as shown; a `poll` timeout (r == 0) or the peer closing (read
      // returns 0) leaves it false.
      montree = r > 0 && ::read(prise, &octet, 1) == 1;
      break;
    }
  }
  ::close(prise);
  return montree;
}

}  // namespace

ProfilExclusif::ProfilExclusif(std::unique_ptr<Etat> etat) : etat_(std::move(etat)) {}
ProfilExclusif::ProfilExclusif(ProfilExclusif&&) noexcept = default;
ProfilExclusif& ProfilExclusif::operator=(ProfilExclusif&&) noexcept = default;
ProfilExclusif::~ProfilExclusif() = default;

IssueProfil ProfilExclusif::issue() const {
  return etat_->issue;
}

std::expected<ProfilExclusif, std::string> ProfilExclusif::prendre(const fs::path& dossier,
                                                                   std::chrono::milliseconds delai) {
  std::error_code ec;
  fs::create_directories(dossier, ec);
  if (ec) return std::unexpected("Création du dossier des données impossible : " + ec.message());
  auto etat = std::make_unique<Etat>();
  // The file is only used as a lock target; its content is never read or written.
  etat->verrou = ::open((dossier / "instance.verrou").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (etat->verrou < 0) return echec_systeme("Ouverture du verrou du profil impossible");

  socklen_t longueur = 0;
  const sockaddr_un adresse = adresse_ecoute(dossier, longueur);
  const auto limite = std::chrono::steady_clock::now() + delai;
  for (;;) {
    // `LOCK_NB` makes a lock held by another copy fail at once with `EWOULDBLOCK` instead of
    // waiting.
    if (::flock(etat->verrou, LOCK_EX | LOCK_NB) == 0) {
      // Sans écoute (nom déjà pris par un tiers), la copie tourne quand même : les suivantes
      // diront seulement qu'elle ne répond pas.
      etat->ecoute = ouvrir_ecoute(adresse, longueur);
      break;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return echec_systeme("Verrou du profil impossible");
    // When nothing listens yet, `connect` fails immediately and the loop sleeps 100 ms before
    // trying the lock again.
    if (demander_premier_plan(adresse, longueur, limite)) {
      etat->issue = IssueProfil::relayee;
      break;
    }
    // La copie qui tient le profil n'écoute pas encore (elle démarre) ou vient de s'arrêter.
    if (std::chrono::steady_clock::now() >= limite) {
      etat->issue = IssueProfil::muette;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return ProfilExclusif(std::move(etat));
}

int ecoute_copies_suivantes(const ProfilExclusif& profil) {
  return profil.etat().ecoute;
}

int accepter_demande(int ecoute) {
  for (;;) {
    const int demande = ::accept4(ecoute, nullptr, nullptr, SOCK_CLOEXEC);
    if (demande < 0) {
      // `EINTR` and `ECONNABORTED` are retried. `EAGAIN` from the non-blocking listener means the
      // queue is empty, and the loop returns -1.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return -1;
    }
    // The caller owns the returned socket and closes it through `repondre_demande`.
    if (meme_utilisateur(demande)) return demande;
    ::close(demande);
  }
}

void repondre_demande(int demande) {
  // `MSG_NOSIGNAL` avoids `SIGPIPE` when the requester has already given up and closed; the send
  // result is ignored.
  const char octet = 'o';
  (void)::send(demande, &octet, 1, MSG_NOSIGNAL);
  ::close(demande);
}

}  // namespace tolvex::plateforme
