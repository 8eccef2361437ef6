// Lanceur factice : un « xdg-open » placé en tête du PATH, qui note ses arguments (un par ligne)
// au lieu d'ouvrir quoi que ce soit.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "environnement_essai.hpp"

namespace essai {

class LanceurFactice {
 public:
  LanceurFactice() {
    const auto script = dossier_.chemin() / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\n"
                             "printf '%s\\n' \"$@\" > '"
                          << trace_tmp().string() << "'\nmv '" << trace_tmp().string() << "' '"
                          << trace().string() << "'\n";
    ::chmod(script.c_str(), 0755);
  }

  // Les arguments reçus par le lanceur, dès qu'il a fini d'écrire (nullopt après 5 s).
  std::optional<std::vector<std::string>> arguments() const {
    for (int i = 0; i < 500; ++i) {
      if (std::filesystem::exists(trace())) {
        std::istringstream lignes(lire_fichier(trace()));
        std::vector<std::string> args;
        for (std::string l; std::getline(lignes, l);) args.push_back(l);
        return args;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

 private:
  std::filesystem::path trace() const { return dossier_.chemin() / "arguments"; }
  std::filesystem::path trace_tmp() const { return dossier_.chemin() / "arguments.tmp"; }

  DossierTemporaire dossier_;
  VariableEnvironnement path_{"PATH", dossier_.chemin().string() + ":/usr/bin:/bin"};
};

}  // namespace essai
