// Outil de construction : compresse chaque fichier de dist/ en Brotli et écrit une table C++.
#include <brotli/encode.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "types_contenu.hpp"

namespace fs = std::filesystem;

namespace {

// `cle` is the file's path relative to the dist folder, prefixed with "/". `octets` holds the
// uncompressed contents.
struct Entree {
  std::string cle;
  std::string octets;
};

std::string lire(const fs::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> compresser(const std::string& octets) {
  // The buffer is sized from Brotli's worst-case bound. `taille` goes in as the capacity and comes
  // back as the actual compressed length, which the resize then applies.
  std::vector<unsigned char> sortie(BrotliEncoderMaxCompressedSize(octets.size()) + 16);
  std::size_t taille = sortie.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, octets.size(),
                             reinterpret_cast<const uint8_t*>(octets.data()), &taille, sortie.data())) {
    throw std::runtime_error("compression Brotli impossible");
  }
  sortie.resize(taille);
  return sortie;
}

// Non-printable bytes are always written as three octal digits. An octal escape stops after three
// digits, so a following digit character cannot be absorbed into it, as it would be with a hex
// escape.
std::string litteral_cpp(const std::string& texte) {
  std::string r = "\"";
  for (const unsigned char c : texte) {
    if (c == '"' || c == '\\') {
      r += '\\';
      r += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char tampon[8];
      std::snprintf(tampon, sizeof tampon, "\\%03o", c);
      r += tampon;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage : emballer_actifs <dossier dist> <fichier .cpp>\n");
    return 2;
  }
  try {
    const fs::path racine = argv[1];
    std::vector<Entree> entrees;
    // `generic_string` gives '/' separators on every platform, so keys look the same whatever the
    // build host.
    for (const auto& e : fs::recursive_directory_iterator(racine)) {
      if (!e.is_regular_file()) continue;
      entrees.push_back({"/" + fs::relative(e.path(), racine).generic_string(), lire(e.path())});
    }
    // Sorting by key makes the generated file identical across runs and lists the assets in key
    // order.
    std::ranges::sort(entrees, {}, &Entree::cle);

    std::ostringstream out;
    out << "// Fichier généré par emballer_actifs : ne pas modifier.\n"
           "#include \"actifs.hpp\"\n\nnamespace tolvex {\nnamespace {\n";
    for (std::size_t i = 0; i < entrees.size(); ++i) {
      const auto donnees = compresser(entrees[i].octets);
      out << "alignas(16) const unsigned char d" << i << "[] = {";
      for (std::size_t j = 0; j < donnees.size(); ++j) {
        // Each array is written with 24 bytes per line.
        if (j % 24 == 0) out << "\n";
        out << static_cast<unsigned>(donnees[j]) << ',';
      }
      out << "};\n";
    }
    out << "}  // namespace\n\nextern const Actif TABLE_ACTIFS_GENEREE[] = {\n";
    for (std::size_t i = 0; i < entrees.size(); ++i) {
      // Each entry holds the key, the compressed array and its size, the original size, and the
      // content type derived from the key.
      out << "    {" << litteral_cpp(entrees[i].cle) << ", {d" << i << ", sizeof d" << i << "}, "
          << entrees[i].octets.size() << ", "
          << litteral_cpp(std::string(tolvex::type_contenu_pour(entrees[i].cle))) << "},\n";
    }
    // An empty dist folder still gets one placeholder row, because a zero-length array is
    // ill-formed, while the count stays 0.
    if (entrees.empty()) out << "    {\"/\", {}, 0, \"\"},\n";
    out << "};\nextern const std::size_t NOMBRE_ACTIFS_GENERES = " << entrees.size()
        << ";\n\n}  // namespace tolvex\n";

    const fs::path cible = argv[2];
    const fs::path temporaire = cible.string() + ".tmp";
    // The temporary stream is flushed and closed at the end of this statement, before the rename.
    // This way the target is only replaced once the whole text is written.
    std::ofstream(temporaire, std::ios::binary) << out.str();
    fs::rename(temporaire, cible);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "emballer_actifs : %s\n", e.what());
    return 1;
  }
  return 0;
}
