// Outils des suites qui touchent au système : dossier temporaire, variable d'environnement
// remplacée le temps d'un test, dossiers de l'utilisateur redirigés, lecture d'un fichier entier.
// Ce qui dépend du système vit dans essai_systeme_<os>.cpp.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace essai {

class DossierTemporaire {
 public:
  DossierTemporaire() {
    std::random_device alea;
    const auto base = std::filesystem::temp_directory_path();
    // create_directory est faux quand le dossier existait : on tire un autre nom.
    do {
      chemin_ = base / ("tolvex-essai-" + std::to_string(alea()) + std::to_string(alea()));
    } while (!std::filesystem::create_directory(chemin_));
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

std::optional<std::string> lire_variable(const std::string& nom);
void changer_variable(const std::string& nom, const std::optional<std::string>& valeur);

// Remplace (ou retire, avec nullopt) une variable d'environnement jusqu'à la fin du test.
class VariableEnvironnement {
 public:
  VariableEnvironnement(std::string nom, const std::optional<std::string>& valeur)
      : nom_(std::move(nom)), ancienne_(lire_variable(nom_)) {
    changer_variable(nom_, valeur);
  }
  ~VariableEnvironnement() { changer_variable(nom_, ancienne_); }
  VariableEnvironnement(const VariableEnvironnement&) = delete;
  VariableEnvironnement& operator=(const VariableEnvironnement&) = delete;

 private:
  std::string nom_;
  std::optional<std::string> ancienne_;
};

// Plusieurs variables remplacées ensemble, rendues dans l'ordre inverse.
class Variables {
 public:
  using Liste = std::vector<std::pair<std::string, std::optional<std::string>>>;
  explicit Variables(const Liste& liste) {
    for (const auto& [nom, valeur] : liste)
      gardes_.push_back(std::make_unique<VariableEnvironnement>(nom, valeur));
  }
  ~Variables() {
    while (!gardes_.empty()) gardes_.pop_back();
  }
  Variables(const Variables&) = delete;
  Variables& operator=(const Variables&) = delete;

 private:
  std::vector<std::unique_ptr<VariableEnvironnement>> gardes_;
};

// Variables qui placent les Documents de l'utilisateur dans <base>/Documents.
Variables::Liste variables_profil(const std::filesystem::path& base);
// Variables qui placent les données locales dans `dossier`, ou les retirent (nullopt).
Variables::Liste variables_donnees_locales(const std::optional<std::filesystem::path>& dossier);

// Taille de la pile du fil appelant, en octets.
std::size_t taille_pile_du_fil();

// Vrai quand seul l'utilisateur courant peut lire et écrire le fichier ; absent quand le système
// de fichiers ne garde pas les droits (Wine sans attributs étendus).
std::optional<bool> reserve_a_l_utilisateur(const std::filesystem::path& fichier);

// Lance `programme` avec `arguments`, l'entrée et la sortie standard redirigées vers des
// fichiers, les données locales dans `donnees` ; rend son code de sortie (nullopt : échec).
std::optional<int> executer_programme(const std::filesystem::path& programme,
                                      const std::vector<std::string>& arguments,
                                      const std::filesystem::path& entree,
                                      const std::filesystem::path& sortie,
                                      const std::filesystem::path& donnees);

inline std::string lire_fichier(const std::filesystem::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace essai
