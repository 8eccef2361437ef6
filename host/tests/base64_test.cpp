#include "base64.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(Base64, RèglesDeLecture) {
  struct Cas {
    std::string entree;
    std::optional<std::string> attendu;  // nullopt : "Caractère base64 invalide"
  };
  // 200 octets "x" : "eHh4" code "xxx", "eHg=" code "xx" ; coupé tous les 76 caractères comme
  // le fait un encodeur MIME.
  const std::string long_texte(200, 'x');
  std::string b64;
  for (int i = 0; i < 66; ++i) b64 += "eHh4";
  b64 += "eHg=";
  std::string avec_retours;
  for (std::size_t i = 0; i < b64.size(); i += 76) avec_retours += b64.substr(i, 76) + "\r\n";

  for (const auto& [entree, attendu] : {
           Cas{"", std::string()},
           Cas{"QUJD", std::string("ABC")},
           Cas{"QUJD=n'importe quoi !", std::string("ABC")},
           Cas{"QUI=", std::string("AB")},
           Cas{"QQ==", std::string("A")},
           Cas{" Q U\tJ\nD\f\r", std::string("ABC")},
           Cas{avec_retours, long_texte},
           Cas{"QUJDR", std::string("ABC")},    // 6 bits restants : abandonnés
           Cas{"QUJDRA", std::string("ABCD")},  // 4 bits restants : abandonnés
           Cas{"//79", std::string("\xff\xfe\xfd")},
           Cas{"+/+/", std::string("\xfb\xff\xbf")},
           Cas{"QUJD\v", std::nullopt},  // la tabulation verticale n'est pas un blanc ici
           Cas{"QU-D", std::nullopt},    // alphabet URL refusé
           Cas{"QU_D", std::nullopt},
           Cas{"QUJ\xc3\xa9", std::nullopt},
           Cas{std::string("QU\0D", 4), std::nullopt},
       }) {
    const auto r = tolvex::decoder_base64(entree);
    if (attendu) {
      ASSERT_TRUE(r.has_value()) << entree;
      EXPECT_EQ(*r, *attendu) << entree;
    } else {
      ASSERT_FALSE(r.has_value()) << entree;
      EXPECT_EQ(r.error(), "Caractère base64 invalide");
    }
  }
}
