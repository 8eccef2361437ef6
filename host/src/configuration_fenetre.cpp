#include "configuration_fenetre.hpp"

#include "configuration.hpp"

namespace tolvex {

ConfigurationFenetre configuration_embarquee() {
  return {
      .etiquette = "main",
      .titre = configuration::titre_fenetre,
      .largeur = 1200,
      .hauteur = 800,
      .largeur_min = 360,
      .hauteur_min = 560,
      .page = "index.html",
      // Identique à la balise meta de ui/index.html (un test le vérifie sur la page empaquetée).
      // Scripts de la seule origine de la page : ni script en ligne, ni eval, ni data:/blob:.
      // Les styles en ligne restent admis : le document d'impression écrit dans un cadre hérite
      // de cette politique et porte sa feuille de style et ses styles de cellule.
      .politique_contenu =
          "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; "
          "img-src "
          "'self' data: blob:; font-src 'self' data: blob:; connect-src 'self' tolvex: "
          "http://127.0.0.1:* http://localhost:* ws://127.0.0.1:* ws://localhost:*",
      .identifiant_application = configuration::identifiant_application,
  };
}

}  // namespace tolvex
