// Cible libFuzzer : lecture du fichier d'état au démarrage. N'importe quel contenu laisse un
// état cohérent : sessions valables seulement, opérations textuelles, révision jamais en recul.
#include "contexte_fuzz.hpp"
#include "fichier_etat_wifi.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  tolvex::lan::EtatWifi etat = fuzz::etat_depart();
  const auto revision = etat.revision;
  tolvex::lan::appliquer_fichier_etat(fuzz::texte(donnees, taille), etat, fuzz::instant);
  fuzz::verifier(etat.revision >= revision);
  fuzz::verifier(etat.sessions.is_array() && etat.file_mutations.is_array() && etat.tables.is_object());
  for (const auto& s : etat.sessions) {
    fuzz::verifier(!tolvex::lan::est_vrai(s, "revoquee"));
    fuzz::verifier(tolvex::lan::entier_membre(s, "expire_le_ms").value_or(0) > fuzz::instant);
  }
  for (const auto& m : etat.file_mutations) fuzz::verifier(m.is_object());
  // L'état relu se réécrit toujours (le fichier suivant reste lisible).
  fuzz::verifier(!tolvex::lan::serialiser(etat.tables).empty());
  return 0;
}
