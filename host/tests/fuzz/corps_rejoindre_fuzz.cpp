// Cible libFuzzer : corps de /api/wifi/rejoindre. Seul le code exact d'une invitation utilisable
// réussit, et la réponse ne porte jamais d'empreinte.
#include "contexte_fuzz.hpp"
#include "sessions_wifi.hpp"
#include "texte_utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  static tolvex::lan::ContexteWifi ctx;
  fuzz::reinitialiser(ctx);
  const auto corps = tolvex::lan::analyser_corps(fuzz::texte(donnees, taille));
  if (!corps) return 0;
  const auto r = fuzz::verifier_reponse(tolvex::lan::route_rejoindre(ctx, *corps, "10.0.0.7"));
  if (r["ok"] == true) {
    fuzz::verifier(tolvex::lan::rogner(tolvex::lan::texte_ou(*corps, "code")) == "123456");
    fuzz::verifier(!r.contains("pin_hash_hex") && !r.contains("mot_de_passe_hash_hex"));
    fuzz::verifier(ctx.etat.invitations_modifiees);
  }
  return 0;
}
