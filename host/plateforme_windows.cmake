# Produit Windows : fenêtre WebView2, exécutable graphique avec icône et version, installateur.
file(READ "${CMAKE_SOURCE_DIR}/package.json" TOLVEX_PAQUET)
string(JSON TOLVEX_VERSION GET "${TOLVEX_PAQUET}" version)
string(REPLACE "." "," TOLVEX_VERSION_VIRGULES "${TOLVEX_VERSION},0")

add_library(tolvex_chargeur_webview2 STATIC src/plateforme/chargeur_webview2_windows.cpp)
target_link_libraries(tolvex_chargeur_webview2 PUBLIC tolvex_systeme)
tolvex_avertissements(tolvex_chargeur_webview2)

add_library(tolvex_fenetre STATIC src/plateforme/fenetre_windows.cpp src/plateforme/commandes_fenetre.cpp)
target_include_directories(tolvex_fenetre PUBLIC src)
target_link_libraries(tolvex_fenetre PUBLIC tolvex_chargeur_webview2 tolvex_noyau tolvex_actifs shlwapi user32 uuid)
tolvex_avertissements(tolvex_fenetre)

set(TOLVEX_ICONE "${GENERE}/tolvex-orsenne.ico")
add_custom_command(
  OUTPUT "${TOLVEX_ICONE}"
  COMMAND "${TOLVEX_OUTIL_ICONE}" "${CMAKE_SOURCE_DIR}/ui/medias/logos/tolvex-orsenne-256.png" "${TOLVEX_ICONE}"
  DEPENDS "${CMAKE_SOURCE_DIR}/ui/medias/logos/tolvex-orsenne-256.png"
  COMMENT "Icône Windows tirée du logo"
  VERBATIM)
configure_file(windows/tolvex-orsenne.rc.in "${GENERE}/tolvex-orsenne.rc" @ONLY)
set_source_files_properties("${GENERE}/tolvex-orsenne.rc" PROPERTIES OBJECT_DEPENDS
                            "${TOLVEX_ICONE};${CMAKE_CURRENT_SOURCE_DIR}/windows/tolvex-orsenne.manifest")

# WIN32 : sous-système graphique, aucune console ne s'ouvre au lancement.
add_executable(tolvex-orsenne WIN32 src/main.cpp "${GENERE}/tolvex-orsenne.rc")
target_link_libraries(tolvex-orsenne PRIVATE tolvex_fenetre tolvex_lan tolvex_noyau tolvex_actifs)
tolvex_avertissements(tolvex-orsenne)
set_target_properties(tolvex-orsenne PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")

# Installateur par utilisateur (NSIS de Debian, cible amd64-unicode).
find_program(TOLVEX_MAKENSIS makensis REQUIRED)
set(TOLVEX_INSTALLATEUR "${CMAKE_BINARY_DIR}/tolvex-orsenne-installateur.exe")
add_custom_command(
  OUTPUT "${TOLVEX_INSTALLATEUR}"
  COMMAND "${TOLVEX_MAKENSIS}" -V2 -INPUTCHARSET UTF8 "-DVERSION=${TOLVEX_VERSION}"
          "-DEXECUTABLE=$<TARGET_FILE:tolvex-orsenne>" "-DICONE=${TOLVEX_ICONE}"
          "-DSORTIE=${TOLVEX_INSTALLATEUR}" "${CMAKE_CURRENT_SOURCE_DIR}/windows/installateur.nsi"
  DEPENDS tolvex-orsenne "${CMAKE_CURRENT_SOURCE_DIR}/windows/installateur.nsi" "${TOLVEX_ICONE}"
  COMMENT "Installateur NSIS"
  VERBATIM)
add_custom_target(installateur ALL DEPENDS "${TOLVEX_INSTALLATEUR}")

add_test(NAME ExecutableWindows.AutonomeGraphiqueAvecIconeEtVersion
         COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/windows/essai_executable.sh" "$<TARGET_FILE:tolvex-orsenne>")
add_test(NAME InstallateurWindows.InstalleEtDesinstalleEnSilence
         COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/windows/essai_installateur.sh" "${TOLVEX_INSTALLATEUR}")
set_tests_properties(InstallateurWindows.InstalleEtDesinstalleEnSilence PROPERTIES TIMEOUT 180)
