// Vrai clavier sous Xvfb (XTest), pour l'essai de la fenêtre : les touches passent par le serveur X,
// GTK et WebKit comme celles d'une personne ou d'un lecteur de codes-barres.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace essai {

// Place le pointeur en (x, y) (sans gestionnaire de fenêtres, le clavier va à la fenêtre qu'il
// survole) puis frappe chaque touche (nom X : « Tab », « 5 ») à `intervalle` d'écart.
// Faux quand l'affichage est inaccessible ou qu'une touche est inconnue.
bool taper_au_clavier(const std::vector<std::string>& touches, std::chrono::milliseconds intervalle, int x,
                      int y);

}  // namespace essai
