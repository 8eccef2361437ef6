/*
 * Fakes the Linux opener with a shell script named xdg-open in a temporary folder and sets PATH to
 * that folder, then /usr/bin and /bin. The script writes its arguments to a .tmp file and renames
 * it, so the trace is whole once it exists. LanceurAbsent sets PATH to an empty folder instead.
 */
#include <sys/stat.h>

#include "environnement_essai.hpp"
#include "lanceur_factice.hpp"

namespace essai {

struct LanceurFactice::Etat {
  DossierTemporaire dossier;
  std::filesystem::path trace = dossier.chemin() / "arguments";
  std::unique_ptr<VariableEnvironnement> path;
};

LanceurFactice::LanceurFactice() : etat_(std::make_unique<Etat>()) {
  const auto script = etat_->dossier.chemin() / "xdg-open";
  const auto tmp = etat_->dossier.chemin() / "arguments.tmp";
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << tmp.string() << "'\nmv '" << tmp.string()
                        << "' '" << etat_->trace.string() << "'\n";
  ::chmod(script.c_str(), 0755);
  etat_->path =
      std::make_unique<VariableEnvironnement>("PATH", etat_->dossier.chemin().string() + ":/usr/bin:/bin");
}

LanceurFactice::~LanceurFactice() = default;

std::optional<std::vector<std::string>> LanceurFactice::arguments() const {
  return lire_trace_lanceur(etat_->trace);
}

struct LanceurAbsent::Etat {
  DossierTemporaire vide;
  VariableEnvironnement path{"PATH", vide.chemin().string()};
};

LanceurAbsent::LanceurAbsent() : etat_(std::make_unique<Etat>()) {}
LanceurAbsent::~LanceurAbsent() = default;

}  // namespace essai
