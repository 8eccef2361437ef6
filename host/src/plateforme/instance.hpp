// Une seule copie du programme par profil (dossier des données) : deux copies ouvriraient le même
// magasin, et la dernière écriture effacerait l'autre sans rien dire.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>

namespace tolvex::plateforme {

enum class IssueProfil {
  premiere,  // cette copie tient le profil
  relayee,   // une copie le tenait déjà : sa fenêtre est passée au premier plan
  muette,    // une copie le tient mais ne répond pas (bloquée, ou encore en démarrage)
};

class ProfilExclusif {
 public:
  // Prend le profil rangé dans `dossier` (créé au besoin) ou, s'il est déjà tenu, demande à la
  // copie qui le tient de montrer sa fenêtre, en attendant sa réponse au plus `delai`.
  // L'erreur est le message du système quand le dossier ou le verrou sont inaccessibles.
  static std::expected<ProfilExclusif, std::string> prendre(const std::filesystem::path& dossier,
                                                            std::chrono::milliseconds delai);

  ProfilExclusif(ProfilExclusif&&) noexcept;
  ProfilExclusif& operator=(ProfilExclusif&&) noexcept;
  ~ProfilExclusif();

  IssueProfil issue() const;

  struct Etat;  // propre au système
  const Etat& etat() const { return *etat_; }

 private:
  explicit ProfilExclusif(std::unique_ptr<Etat> etat);
  std::unique_ptr<Etat> etat_;
};

}  // namespace tolvex::plateforme
