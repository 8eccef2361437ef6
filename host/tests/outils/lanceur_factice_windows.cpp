// Programme associé aux adresses et aux fichiers pendant les essais sous Windows : écrit ses
// arguments (après le chemin de la trace) un par ligne, en UTF-8, puis renomme la trace.
#include <windows.h>

#include <fstream>
#include <string>

#include "plateforme/texte_windows.hpp"

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  const std::wstring trace = argv[1];
  const std::wstring temporaire = trace + L".tmp";
  {
    std::ofstream f(temporaire.c_str(), std::ios::binary);
    for (int i = 2; i < argc; ++i) f << tolvex::plateforme::vers_utf8(argv[i]) << '\n';
  }
  return MoveFileExW(temporaire.c_str(), trace.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
