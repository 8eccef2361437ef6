# Chaîne de compilation croisée vers Windows 64 bits : MinGW-w64 de Debian, variante à fils POSIX
# (std::thread, std::jthread, std::mutex complets).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Les essais tournent sous Wine (scripts/test-windows prépare son préfixe et son serveur).
find_program(TOLVEX_WINE wine)
if(TOLVEX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${TOLVEX_WINE}")
endif()
