// Une connexion, une requête : lecture bornée, réponse, fermeture.
#pragma once

#include <functional>

#include "plateforme/reseau.hpp"
#include "reponse_http.hpp"
#include "requete_http.hpp"

namespace tolvex::lan {

inline constexpr std::chrono::milliseconds delai_connexion{5000};

using Repondeur = std::function<Reponse(const Requete&)>;

void traiter_connexion(plateforme::Prise& prise, const Repondeur& repondre);

}  // namespace tolvex::lan
