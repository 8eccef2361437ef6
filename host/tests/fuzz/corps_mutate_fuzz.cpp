// Cible libFuzzer : corps de /api/wifi/mutate (session de gestionnaire). Une écriture refusée
// ne change rien ; une écriture acceptée avance la révision d'une unité, vise une table de
// module et garde une version que l'interface sait tenir.
#include <algorithm>

#include "contexte_fuzz.hpp"
#include "mutations_wifi.hpp"
#include "regles_ecriture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  static tolvex::lan::ContexteWifi ctx;
  fuzz::reinitialiser(ctx);
  const auto corps = tolvex::lan::analyser_corps(fuzz::texte(donnees, taille));
  if (!corps) return 0;
  tolvex::lan::Requete requete;
  requete.jeton = fuzz::jeton;
  const auto revision = ctx.etat.revision;
  const auto tables = ctx.etat.tables;
  const auto r = fuzz::verifier_reponse(tolvex::lan::route_mutate(ctx, requete, *corps));
  if (r["ok"] != true) {
    fuzz::verifier(ctx.etat.revision == revision && ctx.etat.file_mutations.empty());
    fuzz::verifier(ctx.etat.tables == tables);
    return 0;
  }
  if (r.contains("idempotent")) return 0;
  fuzz::verifier(ctx.etat.revision == revision + 1 && ctx.etat.file_mutations.size() == 1);
  const auto table = tolvex::lan::texte_ou(*corps, "table");
  fuzz::verifier(tolvex::lan::est_table_module(table));
  if (r.contains("record")) {
    const auto version = tolvex::lan::entier_membre(r["record"], "version_enregistrement");
    fuzz::verifier(version && *version >= 1 && *version <= tolvex::lan::version_maximale);
  }
  return 0;
}
