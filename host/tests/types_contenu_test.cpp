/*
 * Checks that the MIME type is chosen from the extension of a request path. Text types carry
 * charset=utf-8, and anything unrecognised falls back to application/octet-stream.
 */
#include "types_contenu.hpp"

#include <gtest/gtest.h>

TEST(TypesContenu, SelonLExtension) {
  struct Cas {
    const char* chemin;
    const char* type;
  };
  for (const auto& [chemin, type] : {
           // ".JS" shows the extension is case-insensitive. "/dossier.v2/fichier" shows that only
           // the last path segment is examined.
           Cas{"/index.html", "text/html; charset=utf-8"},
           Cas{"/assets/index-AbC.JS", "text/javascript; charset=utf-8"},
           Cas{"/assets/style.css", "text/css; charset=utf-8"},
           Cas{"/medias/logos/logo-512.png", "image/png"},
           Cas{"/icones/dossier.svg", "image/svg+xml"},
           Cas{"/assets/roboto.woff2", "font/woff2"},
           Cas{"/sans-extension", "application/octet-stream"},
           Cas{"/dossier.v2/fichier", "application/octet-stream"},
       }) {
    EXPECT_EQ(tolvex::type_contenu_pour(chemin), type) << chemin;
  }
}
