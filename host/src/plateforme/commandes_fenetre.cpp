// Commandes qui passent par la fenêtre, communes aux deux systèmes.
#include "plateforme/fenetre.hpp"

namespace tolvex::plateforme {

void enregistrer_commandes_fenetre(TableCommandes& table) {
  // Each handler turns an argument error or a dialog error into a rejected result before doing
  // anything.
  table.enregistrer("choisir_dossier", [](const Json& args) -> ResultatCommande {
    const auto titre = argument_texte(args, "choisir_dossier", "titre");
    if (!titre) return std::unexpected(titre.error());
    const auto dossier = choisir_dossier(*titre);
    if (!dossier) return std::unexpected(dossier.error());
    // A cancelled choice gives JSON null, and a chosen folder gives its path as a JSON string.
    return *dossier ? Json(**dossier) : Json(nullptr);
  });
  table.enregistrer("retenir_fermeture", [](const Json& args) -> ResultatCommande {
    const auto retenir = argument_booleen(args, "retenir_fermeture", "retenir");
    if (!retenir) return std::unexpected(retenir.error());
    // Each call also clears any earlier announcement, so the next close request is announced
    // again.
    retenir_fermeture(*retenir);
    return nullptr;
  });
  table.enregistrer("fermer_fenetre", [](const Json&) -> ResultatCommande {
    // The arguments are ignored and the reply is always null.
    fermer_fenetre();
    return nullptr;
  });
}

}  // namespace tolvex::plateforme
