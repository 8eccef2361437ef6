/*
 * Cleans text taken from network requests. `reparer_utf8` walks the input with `sequence`, copying
 * valid sequences and replacing each invalid one with a single U+FFFD. The remaining helpers trim
 * ASCII blanks, lowercase ASCII and the Latin-1 capitals, and cut a text after n code points.
 */
#include "texte_utf8.hpp"

namespace tolvex::lan {

namespace {

constexpr std::string_view remplacement = "\xEF\xBF\xBD";

bool suite(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Longueur de la séquence valide qui commence en i, 0 si invalide ; `partie` reçoit la
// longueur du plus long début valide (remplacé par un seul U+FFFD).
std::size_t sequence(std::string_view s, std::size_t i, std::size_t& partie) {
  const auto c = static_cast<unsigned char>(s[i]);
  partie = 1;
  if (c < 0x80) return 1;
  std::size_t n = 0;
  unsigned char bas = 0x80;
  unsigned char haut = 0xBF;
  // C0, C1 and F5–FF never start a sequence. The narrowed second-byte ranges reject overlong forms
  // (E0, F0), surrogates (ED) and code points above U+10FFFF (F4).
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) bas = 0xA0;
    if (c == 0xED) haut = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) bas = 0x90;
    if (c == 0xF4) haut = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < n; ++k) {
    // A sequence cut off by the end of the input is invalid, but `partie` keeps its valid prefix.
    if (i + k >= s.size()) return 0;
    const auto d = static_cast<unsigned char>(s[i + k]);
    const bool ok = k == 1 ? (d >= bas && d <= haut) : suite(d);
    if (!ok) return 0;
    // For example, E2 82 followed by 'A' leaves `partie` at 2. Both bytes become one U+FFFD, and
    // 'A' is then read on its own.
    partie = k + 1;
  }
  return n;
}

}  // namespace

bool blanc_ascii(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string reparer_utf8(std::string_view octets) {
  std::string r;
  r.reserve(octets.size());
  for (std::size_t i = 0; i < octets.size();) {
    std::size_t partie = 1;
    const std::size_t n = sequence(octets, i, partie);
    if (n == 0) {
      r += remplacement;
      i += partie;
    } else {
      r.append(octets.substr(i, n));
      i += n;
    }
  }
  return r;
}

// The result is a view into the argument, so the caller's storage must outlive it.
std::string_view rogner(std::string_view texte) {
  while (!texte.empty() && blanc_ascii(texte.front())) texte.remove_prefix(1);
  while (!texte.empty() && blanc_ascii(texte.back())) texte.remove_suffix(1);
  return texte;
}

// Capitals U+00C0–U+00DE are encoded as C3 80–9E. Adding 32 to the second byte gives the lowercase
// letter, and 0x97 (×) is left alone.
std::string en_minuscules(std::string_view texte) {
  std::string r(texte);
  for (std::size_t i = 0; i < r.size(); ++i) {
    const auto c = static_cast<unsigned char>(r[i]);
    if (c >= 'A' && c <= 'Z') {
      r[i] = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < r.size()) {
      // U+00C0 à U+00DE (sauf ×) : la minuscule est 32 points de code plus loin.
      const auto d = static_cast<unsigned char>(r[i + 1]);
      if (d >= 0x80 && d <= 0x9E && d != 0x97) r[i + 1] = static_cast<char>(d + 32);
      // Skips the continuation byte just handled so it is not examined again.
      ++i;
    }
  }
  return r;
}

std::string premiers_caracteres(std::string_view texte, std::size_t n) {
  std::size_t i = 0;
  // Each step consumes one lead byte plus its continuation bytes. With n = 0 the result is empty.
  for (std::size_t compte = 0; i < texte.size() && compte < n; ++compte) {
    ++i;
    while (i < texte.size() && suite(static_cast<unsigned char>(texte[i]))) ++i;
  }
  return std::string(texte.substr(0, i));
}

}  // namespace tolvex::lan
