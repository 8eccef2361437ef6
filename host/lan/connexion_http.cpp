#include "connexion_http.hpp"

namespace tolvex::lan {

void traiter_connexion(plateforme::Prise& prise, const Repondeur& repondre) {
  if (!plateforme::regler_delais(prise, delai_connexion)) return;
  const auto requete = lire_requete([&](char* tampon, std::size_t taille) {
    return plateforme::recevoir(prise, std::span<char>(tampon, taille));
  });
  if (!requete) return;  // fermeture sans réponse
  const Reponse reponse = repondre(*requete);
  // Les échecs d'envoi sont ignorés : le pair est parti ou trop lent.
  if (plateforme::envoyer_tout(prise, entete_reponse(reponse)) && requete->methode != "HEAD") {
    plateforme::envoyer_tout(prise, reponse.corps);
  }
  plateforme::terminer_envoi(prise);
}

}  // namespace tolvex::lan
