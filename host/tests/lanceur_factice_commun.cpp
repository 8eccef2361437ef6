/*
 * Polls for the launcher's trace every 10 ms, up to 500 times (about 5 s), and returns its lines
 * as the arguments.
 */
#include <chrono>
#include <sstream>
#include <thread>

#include "environnement_essai.hpp"
#include "lanceur_factice.hpp"

namespace essai {

std::optional<std::vector<std::string>> lire_trace_lanceur(const std::filesystem::path& trace) {
  for (int i = 0; i < 500; ++i) {
    if (std::filesystem::exists(trace)) {
      std::istringstream lignes(lire_fichier(trace));
      std::vector<std::string> args;
      for (std::string l; std::getline(lignes, l);) args.push_back(l);
      return args;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

}  // namespace essai
