/*
 * Registers the seven bridge commands that drive the local Wi-Fi server. Each handler captures the
 * runtime by reference, checks its arguments with argument_port or argument_texte, and returns
 * that error unchanged when one is missing. It then makes a single runtime call. Document results
 * reach the interface as JSON strings through texte. Commands that have nothing to return give
 * JSON null.
 */
#include "commandes_wifi.hpp"

namespace tolvex::lan {

namespace {

// Les documents voyagent en texte JSON : l'interface les analyse elle-même.
ResultatCommande texte(std::expected<std::string, std::string> resultat) {
  // The success string is wrapped as a JSON string value and is not parsed. The error text is
  // moved into the failure unchanged.
  if (!resultat) return std::unexpected(std::move(resultat.error()));
  return Json(std::move(*resultat));
}

}  // namespace

void enregistrer_commandes_wifi(TableCommandes& table, RuntimeWifi& runtime) {
  table.enregistrer("demarrer_serveur_wifi", [&runtime](const Json& args) -> ResultatCommande {
    // Arguments are checked in order, port before snapshot, so only the first missing or invalid
    // one is reported.
    const auto port = argument_port(args, "demarrer_serveur_wifi", "port");
    if (!port) return std::unexpected(port.error());
    const auto snapshot = argument_texte(args, "demarrer_serveur_wifi", "snapshotJson");
    if (!snapshot) return std::unexpected(snapshot.error());
    return texte(runtime.demarrer(*port, *snapshot));
  });
  // Arguments are ignored. The command returns JSON null rather than an empty object.
  table.enregistrer("arreter_serveur_wifi", [&runtime](const Json&) -> ResultatCommande {
    runtime.arreter();
    return nullptr;
  });
  table.enregistrer("etat_serveur_wifi",
                    [&runtime](const Json&) -> ResultatCommande { return Json(runtime.etat()); });
  table.enregistrer("maj_snapshot_wifi", [&runtime](const Json& args) -> ResultatCommande {
    const auto snapshot = argument_texte(args, "maj_snapshot_wifi", "snapshotJson");
    if (!snapshot) return std::unexpected(snapshot.error());
    return texte(runtime.maj_snapshot(*snapshot));
  });
  table.enregistrer("maj_delta_wifi", [&runtime](const Json& args) -> ResultatCommande {
    const auto delta = argument_texte(args, "maj_delta_wifi", "deltaJson");
    if (!delta) return std::unexpected(delta.error());
    return texte(runtime.maj_delta(*delta));
  });
  table.enregistrer("tirer_mutations_wifi",
                    [&runtime](const Json&) -> ResultatCommande { return Json(runtime.tirer()); });
  table.enregistrer("revoquer_session_wifi", [&runtime](const Json& args) -> ResultatCommande {
    const auto jeton = argument_texte(args, "revoquer_session_wifi", "token");
    if (!jeton) return std::unexpected(jeton.error());
    // A revocation failure keeps the runtime's message. On success the command returns null, not
    // the runtime's value.
    if (auto r = runtime.revoquer(*jeton); !r) return std::unexpected(std::move(r.error()));
    return nullptr;
  });
}

}  // namespace tolvex::lan
