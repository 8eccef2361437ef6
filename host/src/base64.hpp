// Lecture du Base64 reçu de l'interface.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace tolvex {

// Alphabet standard ; les blancs ASCII sont ignorés, tout ce qui suit le premier "=" aussi, et
// les bits restants qui ne forment pas un octet entier sont abandonnés.
// Erreur : "Caractère base64 invalide".
std::expected<std::string, std::string> decoder_base64(std::string_view texte);

}  // namespace tolvex
