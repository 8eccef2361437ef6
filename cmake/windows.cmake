# Bibliothèques de la construction Windows. Rien n'est copié dans l'arbre ni téléchargé hors
# de Debian : scripts/build-windows extrait les sources du paquet Debian de Brotli et passe ici
# leur dossier ; nlohmann-json n'a que des en-têtes ; GoogleTest vient de /usr/src/googletest.
set(TOLVEX_SOURCES_BROTLI "" CACHE PATH "Sources du paquet Debian brotli (apt-get source)")
set(TOLVEX_SOURCES_GOOGLETEST "/usr/src/googletest" CACHE PATH "Sources de GoogleTest (libgtest-dev)")
set(TOLVEX_EMBALLER_ACTIFS "" CACHE FILEPATH "Empaqueteur d'actifs natif (emballer_actifs)")
set(TOLVEX_OUTIL_ICONE "" CACHE FILEPATH "Outil natif qui enveloppe un PNG dans une icône .ico")
foreach(v TOLVEX_EMBALLER_ACTIFS TOLVEX_OUTIL_ICONE)
  if(NOT EXISTS "${${v}}")
    message(FATAL_ERROR "${v} introuvable : lancez scripts/build-windows.")
  endif()
endforeach()
if(NOT EXISTS "${TOLVEX_SOURCES_BROTLI}/c/include/brotli/decode.h")
  message(FATAL_ERROR "Sources de Brotli introuvables (TOLVEX_SOURCES_BROTLI) : lancez scripts/build-windows.")
endif()

# Windows 10 au moins : API de pile, WSAPoll, SetProcessDpiAwarenessContext. Tout en UTF-16.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX)
# Exécutables autonomes : bibliothèque C++, fils POSIX et GCC liés statiquement.
add_link_options(-static)

# Décodeur Brotli seul : l'encodeur ne sert qu'à l'empaqueteur, qui tourne sous Linux.
file(GLOB TOLVEX_BROTLI_C CONFIGURE_DEPENDS "${TOLVEX_SOURCES_BROTLI}/c/common/*.c"
     "${TOLVEX_SOURCES_BROTLI}/c/dec/*.c")
add_library(tolvex_brotli_dec STATIC ${TOLVEX_BROTLI_C})
target_include_directories(tolvex_brotli_dec SYSTEM PUBLIC "${TOLVEX_SOURCES_BROTLI}/c/include")
set(TOLVEX_BROTLI tolvex_brotli_dec)
# zlib de libz-mingw-w64-dev, liée statiquement (pas de zlib1.dll à livrer).
set(ZLIB_USE_STATIC_LIBS ON)

# nlohmann-json : le dossier /usr/include entier ne doit pas être vu du compilateur croisé
# (il contient les en-têtes de la glibc) ; un lien vers le seul dossier nlohmann suffit.
set(TOLVEX_ENTETES_JSON "${CMAKE_BINARY_DIR}/entetes-json")
file(MAKE_DIRECTORY "${TOLVEX_ENTETES_JSON}")
file(CREATE_LINK /usr/include/nlohmann "${TOLVEX_ENTETES_JSON}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                                                              "${TOLVEX_ENTETES_JSON}")
