// Table des routes du serveur local : API sous le verrou du runtime, fichiers sans lui.
#pragma once

#include <mutex>
#include <string_view>

#include "contexte_wifi.hpp"
#include "reponse_http.hpp"
#include "requete_http.hpp"
#include "service_statique.hpp"

namespace tolvex::lan {

// Host admis : adresse littérale, localhost, nom d'un seul libellé, nom de la machine ou nom
// sous un suffixe réservé au réseau local (.local, .lan, .home.arpa, .internal), port facultatif.
bool hote_admis(std::string_view hote, std::string_view machine);

// Vrai pour les routes qui lisent un corps ; les autres n'en attendent ni n'en gardent aucun.
bool prend_un_corps(const Requete& requete);

// `pair` : adresse IPv4 du client, pour freiner les tentatives répétées.
Reponse router_requete(std::mutex& verrou, ContexteWifi& ctx, const ServiceStatique& statique,
                       const Requete& requete, std::string_view pair);

}  // namespace tolvex::lan
