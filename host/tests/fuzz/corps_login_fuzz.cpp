// Cible libFuzzer : corps de /api/wifi/login. Aucun corps ne fait planter la route, ne fuit une
// empreinte ni n'ouvre de session sans le bon PIN.
#include "contexte_fuzz.hpp"
#include "sessions_wifi.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  static tolvex::lan::ContexteWifi ctx;
  fuzz::reinitialiser(ctx);
  const auto corps = tolvex::lan::analyser_corps(fuzz::texte(donnees, taille));
  if (!corps) return 0;
  const auto sessions_avant = ctx.etat.sessions.size();
  const auto r = fuzz::verifier_reponse(tolvex::lan::route_login(ctx, *corps, "10.0.0.7"));
  if (r["ok"] == true) {
    fuzz::verifier(tolvex::lan::texte_ou(*corps, "pin_hash_hex") == fuzz::pin);
    fuzz::verifier(ctx.etat.sessions.size() == sessions_avant + 1);
    fuzz::verifier(r["token"].is_string() && r["token"].get<std::string>().size() == 64);
    fuzz::verifier(!r["compte"].contains("pin_hash_hex") && !r["compte"].contains("sel_hex"));
  } else {
    fuzz::verifier(ctx.etat.sessions.size() == sessions_avant);
  }
  return 0;
}
