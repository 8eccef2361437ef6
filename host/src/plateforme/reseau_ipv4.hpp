// Ce que les prises des deux systèmes font de la même façon : adresses IPv4 en texte et en
// sockaddr_in, liaison, connexion, adresse lue d'une prise, adresse locale vers une cible.
// Inclus par reseau_linux.cpp et reseau_windows.cpp après leurs en-têtes réseau (les noms BSD
// sockaddr_in, inet_pton, bind, getsockname… y sont les mêmes, socklen_t compris) ; chaque appel
// reçoit la poignée du système (int, SOCKET). Ce qui diffère (création, options, erreurs,
// attente, lecture, écriture, fermeture) reste dans le fichier de chaque système.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvex::plateforme::ipv4 {

inline std::optional<sockaddr_in> adresse(std::string_view ip, std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  const std::string texte(ip);
  if (inet_pton(AF_INET, texte.c_str(), &a.sin_addr) != 1) return std::nullopt;
  return a;
}

// 0.0.0.0:port (0 : port choisi par le système).
inline sockaddr_in toutes(std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  a.sin_port = htons(port);
  return a;
}

inline std::string texte(const in_addr& adresse) {
  char tampon[INET_ADDRSTRLEN] = {};
  if (inet_ntop(AF_INET, &adresse, tampon, sizeof tampon) == nullptr) return {};
  return tampon;
}

template <class Poignee>
bool lier(Poignee prise, const sockaddr_in& a) {
  return ::bind(prise, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
}

template <class Poignee>
bool relier(Poignee prise, const sockaddr_in& a) {
  return ::connect(prise, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
}

// Liée sur toutes les adresses locales puis à l'écoute (file d'attente du système).
template <class Poignee>
bool ecouter(Poignee prise, std::uint16_t port) {
  return lier(prise, toutes(port)) && ::listen(prise, SOMAXCONN) == 0;
}

// Adresse locale de la prise (getsockname).
template <class Poignee>
std::optional<sockaddr_in> adresse_de(Poignee prise) {
  sockaddr_in a{};
  socklen_t taille = sizeof a;
  if (::getsockname(prise, reinterpret_cast<sockaddr*>(&a), &taille) != 0) return std::nullopt;
  return a;
}

// Adresse locale qu'une prise UDP prend une fois « connectée » vers `cible` (aucun paquet
// n'est envoyé).
template <class Poignee>
std::optional<std::string> adresse_locale(Poignee prise_udp, const sockaddr_in& cible) {
  if (!lier(prise_udp, toutes(0)) || !relier(prise_udp, cible)) return std::nullopt;
  const auto lue = adresse_de(prise_udp);
  if (!lue || lue->sin_family != AF_INET) return std::nullopt;
  return texte(lue->sin_addr);
}

}  // namespace tolvex::plateforme::ipv4
