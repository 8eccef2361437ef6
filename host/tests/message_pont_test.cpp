/*
 * Tests traiter_message_pont on a small command table. A JSON message gives a command name and
 * optional args; the result comes back as JSON text, or as an error whose start names the failure.
 */
#include "message_pont.hpp"

#include <gtest/gtest.h>

namespace {

// echo returns its text argument and passes on the error from argument_texte when it is missing;
// rien always returns null.
tolvex::TableCommandes table_essai() {
  tolvex::TableCommandes table;
  table.enregistrer("echo", [](const tolvex::Json& args) -> tolvex::ResultatCommande {
    const auto texte = tolvex::argument_texte(args, "echo", "texte");
    if (!texte) return std::unexpected(texte.error());
    return tolvex::Json(*texte);
  });
  table.enregistrer("rien", [](const tolvex::Json&) -> tolvex::ResultatCommande { return nullptr; });
  return table;
}

}  // namespace

TEST(MessagePont, ReponsesEnTexteJson) {
  const auto table = table_essai();
  struct Cas {
    std::string message;
    std::string reponse;
  };
  for (const auto& [message, reponse] : {
           Cas{R"({"nom":"rien"})", "null"},
           Cas{R"({"nom":"rien","args":null})", "null"},
           Cas{R"({"nom":"echo","args":{"texte":"été"}})", "\"été\""},
           // Un document texte garde l'ordre de ses clés et ses caractères tels quels.
           Cas{R"({"nom":"echo","args":{"texte":"{\"z\":1,\"a\":[2]}"}})", R"("{\"z\":1,\"a\":[2]}")"},
           Cas{"{\"nom\":\"echo\",\"args\":{\"texte\":\"a\\u00e9\"}}", "\"aé\""},
       }) {
    const auto r = tolvex::traiter_message_pont(table, message);
    ASSERT_TRUE(r.has_value()) << message << " : " << r.error();
    EXPECT_EQ(*r, reponse) << message;
  }
}

TEST(MessagePont, OctetsHorsUtf8Remplaces) {
  tolvex::TableCommandes table;
  table.enregistrer("chemin", [](const tolvex::Json&) -> tolvex::ResultatCommande {
    return tolvex::Json(std::string("/home/\xff/a.pdf"));
  });
  const auto r = tolvex::traiter_message_pont(table, R"({"nom":"chemin"})");
  ASSERT_TRUE(r.has_value());
  // The invalid byte 0xff becomes EF BF BD, the UTF-8 encoding of U+FFFD, so the reply stays valid
  // UTF-8.
  EXPECT_EQ(*r, "\"/home/\xef\xbf\xbd/a.pdf\"");
}

TEST(MessagePont, MessagesRefuses) {
  const auto table = table_essai();
  struct Cas {
    std::string message;
    std::string debut_erreur;
  };
  for (const auto& [message, debut] : {
           Cas{"", "Message du pont illisible"},
           Cas{"{\"nom\":", "Message du pont illisible"},
           Cas{"[\"echo\"]", "Message du pont illisible"},
           Cas{R"({"args":{}})", "Message du pont sans nom de commande"},
           Cas{R"({"nom":3})", "Message du pont sans nom de commande"},
           Cas{R"({"nom":"effacer","args":{}})", "Commande inconnue"},
           Cas{R"({"nom":"echo","args":[1]})", "Commande « echo »"},
           Cas{R"({"nom":"echo","args":{}})", "Commande « echo » : argument « texte »"},
       }) {
    const auto r = tolvex::traiter_message_pont(table, message);
    ASSERT_FALSE(r.has_value()) << message;
    EXPECT_TRUE(r.error().starts_with(debut)) << message << " : " << r.error();
  }
}

// Un message de la page imbriqué sans borne (environ 200 Ko, 100 000 niveaux) est refusé avant
// toute copie ; à 64 niveaux il passe encore.
TEST(MessagePont, ImbricationBornee) {
  const auto table = table_essai();
  // The outer object and args add two levels to the niveaux arrays. So 62 gives 64 levels and
  // passes, while 63 gives 65 and is refused.
  const auto message = [](int niveaux) {
    return R"({"nom":"echo","args":{"texte":"ok","x":)" +
           std::string(static_cast<std::size_t>(niveaux), '[') +
           std::string(static_cast<std::size_t>(niveaux), ']') + "}}";
  };
  for (const int niveaux : {100'000, 63}) {
    const auto r = tolvex::traiter_message_pont(table, message(niveaux));
    ASSERT_FALSE(r.has_value()) << niveaux;
    EXPECT_EQ(r.error(), "Message du pont refusé : imbrication de plus de 64 niveaux");
  }
  const auto r = tolvex::traiter_message_pont(table, message(62));
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(*r, "\"ok\"");
}
