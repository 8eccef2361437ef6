// Outils des suites qui touchent au système : dossier temporaire, variable d'environnement
// remplacée le temps d'un test, lecture d'un fichier entier.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace essai {

class DossierTemporaire {
 public:
  DossierTemporaire() {
    std::string modele = (std::filesystem::temp_directory_path() / "tolvex-essai-XXXXXX").string();
    chemin_ = ::mkdtemp(modele.data());
  }
  ~DossierTemporaire() {
    std::error_code ec;
    std::filesystem::remove_all(chemin_, ec);
  }
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;

  const std::filesystem::path& chemin() const { return chemin_; }

 private:
  std::filesystem::path chemin_;
};

// Remplace (ou retire, avec nullopt) une variable d'environnement jusqu'à la fin du test.
class VariableEnvironnement {
 public:
  VariableEnvironnement(std::string nom, const std::optional<std::string>& valeur) : nom_(std::move(nom)) {
    if (const char* v = ::getenv(nom_.c_str())) ancienne_ = v;
    if (valeur) {
      ::setenv(nom_.c_str(), valeur->c_str(), 1);
    } else {
      ::unsetenv(nom_.c_str());
    }
  }
  ~VariableEnvironnement() {
    if (ancienne_) {
      ::setenv(nom_.c_str(), ancienne_->c_str(), 1);
    } else {
      ::unsetenv(nom_.c_str());
    }
  }
  VariableEnvironnement(const VariableEnvironnement&) = delete;
  VariableEnvironnement& operator=(const VariableEnvironnement&) = delete;

 private:
  std::string nom_;
  std::optional<std::string> ancienne_;
};

inline std::string lire_fichier(const std::filesystem::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace essai
