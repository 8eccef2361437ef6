// Profil exclusif sous Windows : mutex nommé par utilisateur et par profil, fenêtre reconnue par
// sa marque et ramenée au premier plan par un message.
#pragma once

#include <windows.h>

#include "plateforme/instance.hpp"

namespace tolvex::plateforme {

inline constexpr const wchar_t* classe_fenetre = L"TolvexOrsenneFenetre";

// Message qu'une copie suivante envoie à la fenêtre : elle se montre et répond 1.
UINT message_premier_plan();

// Marque la fenêtre de la première copie pour que les suivantes du même profil la trouvent.
void marquer_fenetre(const ProfilExclusif& profil, HWND fenetre);

}  // namespace tolvex::plateforme
