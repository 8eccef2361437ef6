/*
 * Provides the Linux side of the test helpers: the C library environment, user folders redirected
 * through HOME and the XDG variables, file modes read with stat, and children started with
 * posix_spawn. No function keeps state. The guards in environnement_essai.hpp call lire_variable
 * before changer_variable so they can later put the old value back.
 */
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "environnement_essai.hpp"

namespace essai {

std::optional<std::string> lire_variable(const std::string& nom) {
  if (const char* v = ::getenv(nom.c_str())) return std::string(v);
  return std::nullopt;
}

void changer_variable(const std::string& nom, const std::optional<std::string>& valeur) {
  if (valeur) {
    ::setenv(nom.c_str(), valeur->c_str(), 1);
  } else {
    ::unsetenv(nom.c_str());
  }
}

Variables::Liste variables_profil(const std::filesystem::path& base) {
  // XDG_DOCUMENTS_DIR is removed, not set, so only HOME places the folder.
  return {{"HOME", base.string()}, {"XDG_DOCUMENTS_DIR", std::nullopt}};
}

Variables::Liste variables_donnees_locales(const std::optional<std::filesystem::path>& dossier) {
  if (dossier) return {{"XDG_DATA_HOME", dossier->string()}};
  // Without a folder, both XDG_DATA_HOME and HOME are removed, leaving no base for a data folder.
  return {{"XDG_DATA_HOME", std::nullopt}, {"HOME", std::nullopt}};
}

std::size_t taille_pile_du_fil() {
  std::size_t pile = 0;
  pthread_attr_t attributs;
  pthread_getattr_np(pthread_self(), &attributs);
  pthread_attr_getstacksize(&attributs, &pile);
  pthread_attr_destroy(&attributs);
  return pile;
}

std::optional<bool> reserve_a_l_utilisateur(const std::filesystem::path& fichier) {
  struct stat infos {};
  // Only the permission bits are compared, so 0600 means read and write for the owner and nothing
  // for group or others. A failed stat gives false, and nullopt is never returned here.
  return ::stat(fichier.c_str(), &infos) == 0 && (infos.st_mode & 0777) == 0600;
}

std::optional<int> executer_programme(const std::filesystem::path& programme,
                                      const std::vector<std::string>& arguments,
                                      const std::filesystem::path& entree,
                                      const std::filesystem::path& sortie,
                                      const std::filesystem::path& donnees) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, entree.c_str(), O_RDONLY, 0);
  // Output is created or truncated with mode 0600; standard error stays the caller's.
  posix_spawn_file_actions_addopen(&actions, 1, sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string xdg = "XDG_DATA_HOME=" + donnees.string();
  // The child's environment holds only XDG_DATA_HOME; nothing else from the caller is passed.
  char* env[] = {const_cast<char*>(xdg.c_str()), nullptr};
  std::vector<std::string> args = {programme.string()};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn takes the path as given, with no PATH search, and argv[0] repeats it.
  const int lance = posix_spawn(&pid, programme.c_str(), &actions, nullptr, argv.data(), env);
  posix_spawn_file_actions_destroy(&actions);
  if (lance != 0) return std::nullopt;
  int statut = 0;
  // A failed wait or a child ended by a signal gives nullopt rather than an exit code.
  if (waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut)) return std::nullopt;
  return WEXITSTATUS(statut);
}

}  // namespace essai
