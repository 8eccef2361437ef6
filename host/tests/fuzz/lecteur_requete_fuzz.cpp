// Cible libFuzzer : le lecteur de requêtes reçoit n'importe quels octets, découpés en morceaux
// de taille variable, sans jamais planter ni dépasser ses limites.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "requete_http.hpp"
#include "texte_utf8.hpp"

namespace {

void verifier(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  // Le premier octet fixe la taille des morceaux rendus par le « réseau ».
  const std::size_t pas = 1 + donnees[0];
  const std::string_view brut(reinterpret_cast<const char*>(donnees + 1), taille - 1);
  std::size_t pos = 0;
  std::size_t lectures = 0;
  const auto requete = tolvex::lan::lire_requete([&](char* tampon, std::size_t max) -> std::ptrdiff_t {
    ++lectures;
    verifier(max <= tolvex::lan::taille_morceau);
    std::size_t n = std::min({max, pas, brut.size() - pos});
    for (std::size_t i = 0; i < n; ++i) tampon[i] = brut[pos + i];
    pos += n;
    return static_cast<std::ptrdiff_t>(n);
  });
  if (!requete) return 0;
  // La cible est non vide, mais son chemin peut l'être ("?x") : la page d'index répond.
  verifier(!requete->methode.empty());
  verifier(requete->chemin.find('?') == std::string::npos);
  verifier(requete->longueur_declaree <= tolvex::lan::limite_corps);
  verifier(requete->corps.size() <= requete->longueur_declaree);
  // Un cadrage refusé ne laisse lire aucun corps.
  verifier(requete->refus == 0 || requete->refus == 400 || requete->refus == 501);
  verifier(requete->refus == 0 || requete->corps.empty());
  // Textes décodés : UTF-8 valide, la réparation est stable.
  for (const std::string* t : {&requete->methode, &requete->chemin, &requete->requete, &requete->jeton}) {
    verifier(tolvex::lan::reparer_utf8(*t) == *t);
  }
  const auto valeur = tolvex::lan::parametre_requete(requete->requete, "identifiant");
  verifier(tolvex::lan::reparer_utf8(valeur) == valeur);
  const auto identifiant = tolvex::lan::en_minuscules(tolvex::lan::rogner(valeur));
  verifier(identifiant.size() <= valeur.size());
  verifier(tolvex::lan::premiers_caracteres(identifiant, 80).size() <= identifiant.size());
  return 0;
}
