// Lecture d'une requête HTTP/1.1 unique, aux limites fixes du serveur local.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tolvex::lan {

inline constexpr std::size_t taille_morceau = 4096;
inline constexpr std::size_t limite_entete = 65535;
inline constexpr std::size_t limite_corps = 4194304;

struct Requete {
  std::string methode;
  std::string chemin;
  std::string requete;          // après le premier "?", vide sinon
  std::string jeton;            // jeton « Bearer », vide sinon
  std::string accept_encoding;  // valeurs jointes par des virgules quand l'en-tête se répète
  std::string if_none_match;
  std::string hote;          // en-tête Host, vide quand il manque
  std::string type_contenu;  // en-tête Content-Type
  std::size_t longueur_declaree = 0;
  std::string corps;
  // Cadrage ambigu (400) ou codage de transfert (501) : réponse sans routage ni lecture du corps.
  int refus = 0;
};

// Lit au plus `taille` octets dans `tampon` : > 0 octets lus, 0 pair fermé, < 0 échec.
using LireMorceau = std::function<std::ptrdiff_t(char* tampon, std::size_t taille)>;

// En-tête seul ; `corps` reçoit ce qui est déjà arrivé après lui (au plus la longueur
// déclarée). Absente quand il faut fermer sans répondre (pair parti, délai, en-tête trop long,
// ligne de requête incomplète).
std::optional<Requete> lire_entete(const LireMorceau& lire);

// Complète le corps jusqu'à la longueur déclarée ; un pair parti ou trop lent le laisse tel quel.
void completer_corps(const LireMorceau& lire, Requete& requete);

// En-tête puis corps.
std::optional<Requete> lire_requete(const LireMorceau& lire);

// Analyse un en-tête complet, sans sa ligne vide finale.
std::optional<Requete> analyser_entete(std::string_view entete);

// Valeur de content-length : chiffres décimaux après un "+" facultatif, plafonnée ; absente
// sinon (la requête est alors refusée, jamais lue avec une longueur devinée).
std::optional<std::size_t> lire_longueur(std::string_view valeur);

// Valeur décodée (+ et %XX) du premier paramètre `nom` de la chaîne de requête, vide sinon.
std::string parametre_requete(std::string_view requete, std::string_view nom);

}  // namespace tolvex::lan
