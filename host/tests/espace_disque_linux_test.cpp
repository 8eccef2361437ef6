#include "espace_disque.hpp"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "environnement_essai.hpp"
#include "fichiers_locaux.hpp"

namespace fs = std::filesystem;

namespace {

// Exécute `essai` dans un processus enfant où `dossier` est un tmpfs de `taille` : un vrai
// disque plein, sans toucher au système. Rend le texte écrit par l'enfant, ou rien quand le
// système refuse l'espace de montage privé.
std::optional<std::string> sur_petit_disque(const fs::path& dossier, const char* taille,
                                            const std::function<std::string()>& essai) {
  int tube[2];
  if (::pipe(tube) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(tube[0]);
    const bool monte =
        (::unshare(CLONE_NEWNS) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) &&
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount("tmpfs", dossier.c_str(), "tmpfs", 0, (std::string("size=") + taille).c_str()) == 0;
    const std::string texte = monte ? "ok " + essai() : "";
    (void)::write(tube[1], texte.data(), texte.size());
    ::_exit(0);
  }
  ::close(tube[1]);
  std::string texte;
  char tampon[512];
  for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) > 0;)
    texte.append(tampon, static_cast<std::size_t>(n));
  ::close(tube[0]);
  ::waitpid(pid, nullptr, 0);
  if (!texte.starts_with("ok ")) return std::nullopt;
  return texte.substr(3);
}

}  // namespace

// Disque plein : le message le dit en français avec la place voulue, rien n'est laissé à moitié
// écrit, et le fichier précédent du même nom reste entier.
TEST(EspaceDisque, EnregistrementSurDisquePleinDitLaPlaceVoulue) {
  const essai::DossierTemporaire maison;
  const essai::Variables profil{essai::variables_profil(maison.chemin())};
  const auto documents = maison.chemin() / "Documents";
  fs::create_directories(documents);
  const auto texte = sur_petit_disque(documents, "256k", [&] {
    const auto petit = tolvex::enregistrer_fichier_local("TOLVEX Orsenne", "a.bin", "QUJD");
    if (!petit) return "petit refusé : " + petit.error();
    // 300 000 octets en Base64 (« AAAA » = 3 octets nuls).
    std::string gros;
    for (int i = 0; i < 100'000; ++i) gros += "AAAA";
    const auto refuse = tolvex::enregistrer_fichier_local("TOLVEX Orsenne", "a.bin", gros);
    std::size_t fichiers = 0;
    for (const auto& e : fs::recursive_directory_iterator(documents)) fichiers += e.is_regular_file();
    return (refuse ? std::string("accepté") : refuse.error()) + "|" + std::to_string(fichiers) + "|" +
           essai::lire_fichier(*petit);
  });
  if (!texte) GTEST_SKIP() << "espace de montage privé refusé par le système";
  const auto morceaux = *texte;
  EXPECT_TRUE(morceaux.starts_with("Espace disque insuffisant : il faut 357 Ko libres dans « " +
                                   (documents / "TOLVEX Orsenne").string() + " », il reste "))
      << morceaux;
  EXPECT_TRUE(morceaux.ends_with(". Libérez de la place puis réessayez.|1|ABC")) << morceaux;
}
