/*
 * Maps the last extension of a path to an HTTP content type through a case-insensitive lookup in a
 * fixed table. Anything unmatched falls back to application/octet-stream.
 */
#include "types_contenu.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace tolvex {

std::string_view type_contenu_pour(std::string_view chemin) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 18> types{{
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".txt", "text/plain; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".map", "application/json; charset=utf-8"},
  }};
  const auto point = chemin.rfind('.');
  // A dot inside a directory name is not an extension: for "/a.b/c", the slash after the dot gives
  // octet-stream.
  if (point == std::string_view::npos || chemin.find('/', point) != std::string_view::npos) {
    return "application/octet-stream";
  }
  // The extension keeps its dot to match the table keys; "x.tar.gz" looks up ".gz".
  std::string extension(chemin.substr(point));
  // Lowercasing lets "/LOGO.PNG" match ".png"; passing through unsigned char keeps tolower defined
  // for bytes above 127.
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [ext, type] : types) {
    if (ext == extension) return type;
  }
  return "application/octet-stream";
}

}  // namespace tolvex
