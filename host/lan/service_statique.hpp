// Fichiers de l'interface servis aux navigateurs des collaborateurs, avec le marqueur d'hôte
// dans chaque copie de index.html.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "reponse_http.hpp"

namespace tolvex::lan {

inline constexpr std::string_view marqueur_hote = R"(<meta name="tolvex-wifi-host" content="1" />)";

// Marqueur avant chaque "</head>", ou en tête de page quand il n'y en a pas.
std::string inserer_marqueur(std::string_view page);

// Chemin relatif sûr sous le dossier de secours : ni "..", ni racine, ni lecteur, ni "\".
bool chemin_relatif_sur(std::string_view relatif);

class ServiceStatique {
 public:
  // `dossier_secours` : lu quand la table d'actifs n'a pas le fichier (../dist par défaut).
  explicit ServiceStatique(std::filesystem::path dossier_secours = "../dist");

  // Réponse à GET (ou HEAD) d'un chemin qui n'est pas une route de l'API.
  Reponse repondre(std::string_view chemin) const;

 private:
  struct Fichier {
    std::string octets;
    std::string type;
  };
  std::optional<Fichier> trouver(std::string_view relatif) const;
  Reponse page_index() const;

  std::filesystem::path dossier_secours_;
};

}  // namespace tolvex::lan
