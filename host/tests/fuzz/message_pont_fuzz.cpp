// Cible libFuzzer : message texte de la page vers l'hôte. Aucune entrée ne fait tomber le
// processus ; la réponse est un texte JSON valide, ou un texte d'erreur non vide.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "message_pont.hpp"

namespace {

// Commandes qui lisent leurs arguments comme celles du produit et renvoient une copie des
// arguments : la copie et la sérialisation de toute valeur acceptée sont éprouvées.
const tolvex::TableCommandes& table() {
  static const tolvex::TableCommandes t = [] {
    tolvex::TableCommandes c;
    c.enregistrer("echo", [](const tolvex::Json& args) -> tolvex::ResultatCommande { return args; });
    c.enregistrer("lire", [](const tolvex::Json& args) -> tolvex::ResultatCommande {
      const auto texte = tolvex::argument_texte(args, "lire", "texte");
      if (!texte) return std::unexpected(texte.error());
      const auto ouvrir = tolvex::argument_booleen(args, "lire", "ouvrir");
      if (!ouvrir) return std::unexpected(ouvrir.error());
      const auto port = tolvex::argument_port(args, "lire", "port");
      if (!port) return std::unexpected(port.error());
      return tolvex::Json{{"texte", *texte}, {"ouvrir", *ouvrir}, {"port", *port}};
    });
    return c;
  }();
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const std::string_view message(reinterpret_cast<const char*>(donnees), taille);
  const auto r = tolvex::traiter_message_pont(table(), message);
  if (r) {
    if (tolvex::Json::parse(*r, nullptr, false).is_discarded()) std::abort();
  } else if (r.error().empty()) {
    std::abort();
  }
  return 0;
}
