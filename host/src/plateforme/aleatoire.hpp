// Source aléatoire sûre du système et comparaison de secrets en temps constant.
#pragma once

#include <span>

namespace tolvex::plateforme {

// Remplit `octets` depuis la source aléatoire cryptographique du système ; faux si elle fait
// défaut (l'appelant ne doit alors rien produire de prévisible).
bool octets_aleatoires(std::span<unsigned char> octets);

// Mêmes octets, tous examinés quelle que soit la première différence. Les deux vues ont la même
// taille (à vérifier par l'appelant).
bool egaux_temps_constant(std::span<const unsigned char> a, std::span<const unsigned char> b);

// Efface un secret de la mémoire sans que le compilateur puisse retirer l'écriture.
void effacer_secret(std::span<unsigned char> octets);

}  // namespace tolvex::plateforme
