# Met le JSON des règles d'écriture d'équipe (extrait du catalogue de l'interface par sa
# construction) dans un en-tête C++, en texte brut lu une fois par le serveur Wi-Fi.
# Appel : cmake -DENTREE=<json> -DSORTIE=<hpp> -P catalogue_ecriture.cmake
file(READ "${ENTREE}" CONTENU)
string(FIND "${CONTENU}" ")catalogue\"" FIN_PREMATUREE)
if(NOT FIN_PREMATUREE EQUAL -1)
  message(FATAL_ERROR "${ENTREE} contient le délimiteur de fin du texte brut.")
endif()
file(WRITE "${SORTIE}"
  "// Généré depuis ${ENTREE} : ne pas modifier.\n"
  "#pragma once\n\n#include <string_view>\n\n"
  "namespace tolvex::lan::genere {\n\n"
  "inline constexpr std::string_view catalogue_ecriture_json = R\"catalogue(${CONTENU})catalogue\";\n\n"
  "}  // namespace tolvex::lan::genere\n")
