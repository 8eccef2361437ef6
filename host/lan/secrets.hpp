// Jetons de session et comparaison des secrets (jetons, empreintes).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvex::lan {

// 32 octets de la source aléatoire sûre du système, en 64 chiffres hexadécimaux minuscules ;
// absent si la source fait défaut (jamais de jeton prévisible).
std::optional<std::string> nouveau_jeton();

// Même longueur et mêmes octets, tous examinés quelle que soit la première différence ; un
// texte vide n'est jamais égal.
bool secrets_egaux(std::string_view a, std::string_view b);

}  // namespace tolvex::lan
