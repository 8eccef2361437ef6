# Met les gestes de page partagés (ui/e2e/outils-page.js, module vérifié par tsc) dans un en-tête
# C++ pour l'essai de la vraie fenêtre : le mot « export » en tête de ligne est retiré, le reste
# est le texte placé devant chaque script de page. Même lecture que fenetre-collaboration.spec.ts.
# Appel : cmake -DENTREE=<js> -DSORTIE=<hpp> -P outils_page.cmake
file(READ "${ENTREE}" CONTENU)
string(FIND "${CONTENU}" ")JS\"" FIN_PREMATUREE)
if(NOT FIN_PREMATUREE EQUAL -1)
  message(FATAL_ERROR "${ENTREE} contient le délimiteur de fin du texte brut.")
endif()
string(REGEX REPLACE "(^|\n)export " "\\1" CONTENU "${CONTENU}")
file(WRITE "${SORTIE}"
  "// Généré depuis ${ENTREE} : ne pas modifier.\n"
  "#pragma once\n\n"
  "constexpr const char* outils_page = R\"JS(${CONTENU})JS\";\n")
