// Ouverture volontaire d'adresses externes : WhatsApp et les pages officielles du fabricant.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace tolvex {

// Texte de refus de la règle d'autorisation.
inline constexpr std::string_view refus_adresse_externe =
    "Seule l'ouverture volontaire de WhatsApp ou des pages officielles TOLVEX est autorisée.";

// Vraie quand l'adresse commence exactement (casse comprise) par le préfixe WhatsApp ou par un
// préfixe du site officiel, tous réglés à la construction.
bool adresse_externe_autorisee(std::string_view url);

// Ouvre l'adresse autorisée dans le programme par défaut, sans attendre.
std::expected<void, std::string> ouvrir_url_externe(const std::string& url);

}  // namespace tolvex
