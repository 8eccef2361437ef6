// Lanceur factice : remplace le programme par défaut du système le temps d'un test et note les
// arguments qu'il reçoit (un par ligne) au lieu d'ouvrir quoi que ce soit. Sous Linux un
// « xdg-open » en tête du PATH ; sous Windows un exécutable associé aux adresses https et aux
// fichiers .pdf dans le registre.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace essai {

// Attend la trace écrite par le lanceur (complète dès qu'elle existe) ; nullopt après 5 s.
std::optional<std::vector<std::string>> lire_trace_lanceur(const std::filesystem::path& trace);

class LanceurFactice {
 public:
  LanceurFactice();
  ~LanceurFactice();
  LanceurFactice(const LanceurFactice&) = delete;
  LanceurFactice& operator=(const LanceurFactice&) = delete;

  // Les arguments reçus par le lanceur, dès qu'il a fini d'écrire (nullopt après 5 s).
  std::optional<std::vector<std::string>> arguments() const;

 private:
  struct Etat;
  std::unique_ptr<Etat> etat_;
};

// Le programme par défaut du système est introuvable le temps d'un test.
class LanceurAbsent {
 public:
  LanceurAbsent();
  ~LanceurAbsent();
  LanceurAbsent(const LanceurAbsent&) = delete;
  LanceurAbsent& operator=(const LanceurAbsent&) = delete;

 private:
  struct Etat;
  std::unique_ptr<Etat> etat_;
};

}  // namespace essai
