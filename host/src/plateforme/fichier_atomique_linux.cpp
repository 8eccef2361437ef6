/*
 * Writes `contenu` to a sibling temporary file, forces it to disk, then renames it over `chemin`,
 * so a reader sees either the old file or the whole new one. Errors come back as `strerror` text.
 * Every failure after the temporary file exists removes it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "plateforme/fichier_atomique.hpp"

namespace tolvex::plateforme {

namespace {

std::unexpected<std::string> echec(int code) {
  return std::unexpected(std::string(std::strerror(code)));
}

}  // namespace

std::expected<void, std::string> ecrire_fichier_atomique(const std::filesystem::path& chemin,
                                                         std::string_view contenu) {
  std::error_code ec;
  std::filesystem::create_directories(chemin.parent_path(), ec);
  if (ec) return std::unexpected(ec.message());

  // mkstemp crée le fichier temporaire en 0600, sans course avec un autre fichier du même nom.
  std::string temporaire = chemin.string() + ".XXXXXX";
  const int f = ::mkstemp(temporaire.data());
  if (f < 0) return echec(errno);

  // `retirer` handles failures once `f` is already closed. `abandonner` closes `f` first, so no
  // error path leaves a descriptor or a temporary file behind.
  auto retirer = [&](int code) {
    ::unlink(temporaire.c_str());
    return echec(code);
  };
  auto abandonner = [&](int code) {
    ::close(f);
    return retirer(code);
  };
  while (!contenu.empty()) {
    const auto n = ::write(f, contenu.data(), contenu.size());
    if (n < 0 && errno == EINTR) continue;
    // A `write` that returns 0 for a non-empty buffer sets no `errno`, so `EIO` is reported
    // instead of looping forever.
    if (n <= 0) return abandonner(n < 0 ? errno : EIO);
    contenu.remove_prefix(static_cast<std::size_t>(n));
  }
  // `fchmod` pins the mode to 0600 whatever the process umask gives, and `fsync` makes sure the
  // content is on disk before the rename exposes it.
  if (::fchmod(f, S_IRUSR | S_IWUSR) != 0 || ::fsync(f) != 0) return abandonner(errno);
  if (::close(f) != 0) return retirer(errno);
  // The temporary file lives in the same directory, so `rename` replaces `chemin` in one step.
  if (::rename(temporaire.c_str(), chemin.c_str()) != 0) return retirer(errno);
  // Le renommage lui-même doit survivre à une coupure : on vide aussi le dossier.
  if (const int d = ::open(chemin.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
    ::fsync(d);
    ::close(d);
  }
  return {};
}

}  // namespace tolvex::plateforme
