#include "connexion_http.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>

namespace tolvex::lan {

namespace {

using horloge = std::chrono::steady_clock;

// Lecture qui ne dépasse jamais l'échéance de la requête, quel que soit le débit du pair.
LireMorceau lecteur(plateforme::Prise& prise, horloge::time_point echeance) {
  return [&prise, echeance](char* tampon, std::size_t taille) -> std::ptrdiff_t {
    const auto reste = std::chrono::ceil<std::chrono::milliseconds>(echeance - horloge::now());
    if (reste.count() <= 0 || !plateforme::regler_delais(prise, reste)) return -1;
    return plateforme::recevoir(prise, std::span<char>(tampon, taille));
  };
}

Reponse repondre_sans_lever(const ServiceConnexion& service, const Requete& requete) {
  try {
    return service.repondre(requete);
  } catch (const std::exception& e) {
    signaler_exception(e.what());
  } catch (...) {
    signaler_exception("exception inconnue");
  }
  return reponse_erreur(500, "Erreur interne du serveur.");
}

}  // namespace

bool BudgetCorps::prendre(const std::string& pair, std::size_t n) {
  const std::lock_guard garde(verrou_);
  const auto it = tenus_.find(pair);
  const std::size_t tenu = it == tenus_.end() ? 0 : it->second;
  if (n > reste_ || n > par_pair_ - std::min(tenu, par_pair_)) return false;
  reste_ -= n;
  tenus_[pair] = tenu + n;
  return true;
}

void BudgetCorps::rendre(const std::string& pair, std::size_t n) {
  const std::lock_guard garde(verrou_);
  reste_ += n;
  const auto it = tenus_.find(pair);
  if (it == tenus_.end()) return;
  it->second -= n;
  if (it->second == 0) tenus_.erase(it);
}

void signaler_exception(const char* quoi) {
  static std::atomic<bool> deja{false};
  if (!deja.exchange(true)) std::fprintf(stderr, "Serveur Wi-Fi local : connexion interrompue (%s)\n", quoi);
}

void traiter_connexion(plateforme::Prise& prise, const ServiceConnexion& service) {
  const auto lire = lecteur(prise, horloge::now() + service.delai);
  auto requete = lire_entete(lire);
  if (!requete) return;  // fermeture sans réponse

  std::size_t reserve = 0;
  bool corps_laisse = requete->corps.size() < requete->longueur_declaree;
  std::optional<Reponse> refus;
  if (requete->refus != 0) {
    // Cadrage ambigu : ni routage ni corps ; ce qui suit l'en-tête est lu et jeté plus bas.
    refus = reponse_erreur(requete->refus, requete->refus == 501 ? "Codage de transfert non pris en charge."
                                                                 : "Requête HTTP ambiguë ou mal formée.");
    requete->corps.clear();
    corps_laisse = true;
  } else if (!service.prend_corps(*requete)) {
    requete->corps.clear();
  } else if (corps_laisse) {
    if (service.budget == nullptr || service.budget->prendre(service.pair, requete->longueur_declaree)) {
      reserve = service.budget == nullptr ? 0 : requete->longueur_declaree;
      completer_corps(lire, *requete);
      corps_laisse = false;
    } else {
      refus = reponse_erreur(503, "Serveur occupé : réessayez dans un instant.");
    }
  }
  const Reponse reponse = refus ? *refus : repondre_sans_lever(service, *requete);
  requete->corps = std::string();
  if (reserve > 0) service.budget->rendre(service.pair, reserve);

  // Les échecs d'envoi sont ignorés : le pair est parti ou trop lent.
  if (plateforme::regler_delais(prise, delai_connexion) &&
      plateforme::envoyer_tout(prise, entete_reponse(reponse)) && requete->methode != "HEAD") {
    plateforme::envoyer_tout(prise, reponse.corps);
  }
  plateforme::terminer_envoi(prise);
  if (corps_laisse) {
    // Fermer avec des octets non lus enverrait un RST qui peut effacer la réponse chez le pair :
    // le corps ignoré est lu et jeté, jusqu'à l'échéance de la requête au plus.
    char poubelle[taille_morceau];
    while (lire(poubelle, sizeof poubelle) > 0) {
    }
  }
}

}  // namespace tolvex::lan
