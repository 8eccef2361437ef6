// Outil de construction : enveloppe une image PNG dans un fichier .ico d'une seule image
// (format admis par Windows depuis Vista), pour l'icône de l'exécutable et de l'installateur.
//   icone_ico LOGO.png SORTIE.ico
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

void ecrire16(std::ostream& o, std::uint16_t v) {
  o.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8));
}

void ecrire32(std::ostream& o, std::uint32_t v) {
  ecrire16(o, static_cast<std::uint16_t>(v & 0xFFFF));
  ecrire16(o, static_cast<std::uint16_t>(v >> 16));
}

std::uint32_t lire32_grand_boutiste(const std::string& s, std::size_t i) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[i])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[i + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[i + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[i + 3]));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage : icone_ico LOGO.png SORTIE.ico\n";
    return 2;
  }
  std::ifstream f(argv[1], std::ios::binary);
  const std::string png{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  // Signature PNG puis bloc IHDR : largeur et hauteur aux octets 16 à 23.
  if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || png.compare(12, 4, "IHDR") != 0) {
    std::cerr << "PNG illisible : " << argv[1] << '\n';
    return 1;
  }
  const auto largeur = lire32_grand_boutiste(png, 16);
  const auto hauteur = lire32_grand_boutiste(png, 20);
  if (largeur == 0 || largeur > 256 || hauteur == 0 || hauteur > 256) {
    std::cerr << "une icône mesure au plus 256 × 256\n";
    return 1;
  }
  std::ofstream ico(argv[2], std::ios::binary);
  ecrire16(ico, 0);  // réservé
  ecrire16(ico, 1);  // type : icône
  ecrire16(ico, 1);  // une image
  ico.put(static_cast<char>(largeur == 256 ? 0 : largeur))
      .put(static_cast<char>(hauteur == 256 ? 0 : hauteur));
  ico.put(0).put(0);  // palette, réservé
  ecrire16(ico, 1);   // plans
  ecrire16(ico, 32);  // bits par pixel
  ecrire32(ico, static_cast<std::uint32_t>(png.size()));
  ecrire32(ico, 6 + 16);  // l'image suit l'en-tête et son unique entrée
  ico.write(png.data(), static_cast<std::streamsize>(png.size()));
  return ico ? 0 : 1;
}
