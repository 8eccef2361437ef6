#include "plateforme/lancement.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

extern char** environ;

namespace tolvex::plateforme {

namespace {

// Attributs du processus lancé : masque de signaux vide et SIGPIPE par défaut, quel que soit
// l'état du fil appelant ; aucun descripteur hérité au-delà de l'entrée et des sorties standard.
class PreparationLancement {
 public:
  PreparationLancement() {
    posix_spawnattr_init(&attributs_);
    posix_spawn_file_actions_init(&actions_);
    sigset_t vide;
    sigemptyset(&vide);
    sigset_t par_defaut;
    sigemptyset(&par_defaut);
    sigaddset(&par_defaut, SIGPIPE);
    posix_spawnattr_setsigmask(&attributs_, &vide);
    posix_spawnattr_setsigdefault(&attributs_, &par_defaut);
    posix_spawnattr_setflags(&attributs_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
  }
  ~PreparationLancement() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributs_);
  }
  PreparationLancement(const PreparationLancement&) = delete;
  PreparationLancement& operator=(const PreparationLancement&) = delete;

  const posix_spawnattr_t* attributs() const { return &attributs_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  posix_spawnattr_t attributs_;
  posix_spawn_file_actions_t actions_;
};

}  // namespace

std::expected<void, std::string> ouvrir_avec_programme_par_defaut(const std::string& cible) {
  const PreparationLancement preparation;
  std::string programme = "xdg-open";
  std::string argument = cible;
  char* argv[] = {programme.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int erreur =
      posix_spawnp(&pid, argv[0], preparation.actions(), preparation.attributs(), argv, environ);
  if (erreur != 0) return std::unexpected(std::generic_category().message(erreur));
  // On n'attend pas le lanceur, mais on le récolte pour ne pas laisser de zombie. Attendre ce
  // pid précis, et lui seul, laisse intacte la surveillance des autres enfants (WebKit, GLib).
  std::thread([pid] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return {};
}

}  // namespace tolvex::plateforme
