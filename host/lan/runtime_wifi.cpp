#include "runtime_wifi.hpp"

#include <chrono>
#include <system_error>

#include "connexion_http.hpp"
#include "plateforme/dossiers.hpp"
#include "routeur_http.hpp"
#include "sessions_wifi.hpp"
#include "sonde_adresse.hpp"

namespace tolvex::lan {

namespace {

constexpr std::chrono::milliseconds attente_connexion{30};
constexpr std::chrono::milliseconds pause_apres_erreur{60};

std::optional<JsonO> analyser_snapshot(std::string_view texte, std::string* message = nullptr) {
  try {
    return JsonO::parse(texte);
  } catch (const JsonO::exception& e) {
    if (message != nullptr) *message = e.what();
    return std::nullopt;
  }
}

}  // namespace

OptionsRuntime options_systeme() {
  OptionsRuntime options;
  options.dossier_donnees = plateforme::dossier_donnees_locales();
  return options;
}

RuntimeWifi::RuntimeWifi(OptionsRuntime options)
    : statique_(std::move(options.dossier_secours)), connexions_max_(options.connexions_simultanees_max) {
  ctx_.horloge = std::move(options.horloge);
  ctx_.dossier_donnees = std::move(options.dossier_donnees);
}

RuntimeWifi::~RuntimeWifi() {
  {
    const std::lock_guard garde(cycle_);
    en_marche_ = false;
    if (fil_acceptation_.joinable()) fil_acceptation_.join();
  }
  attendre_connexions();
}

std::string RuntimeWifi::document_etat() {
  const bool actif = en_marche_;
  JsonO doc = JsonO::object();
  doc["actif"] = actif;
  doc["ip"] = ctx_.etat.ip;
  doc["port"] = ctx_.etat.port;
  doc["url_base"] = actif ? "http://" + ctx_.etat.ip + ":" + std::to_string(ctx_.etat.port) : std::string();
  doc["sessions"] = sessions_actives(ctx_.etat.sessions, ctx_.maintenant());
  doc["revision"] = ctx_.etat.revision;
  return serialiser(doc);
}

std::expected<std::string, std::string> RuntimeWifi::demarrer(std::uint16_t port,
                                                              std::string_view snapshot_json) {
  // Analyse hors du verrou : les connexions ne doivent pas attendre le travail du parseur.
  if (auto snapshot = analyser_snapshot(snapshot_json)) {
    const std::lock_guard garde(verrou_);
    appliquer_snapshot(ctx_.etat, *snapshot);
    relire_fichier_etat(ctx_.dossier_donnees, ctx_.etat, ctx_.maintenant());
  }

  const std::lock_guard cycle(cycle_);
  if (en_marche_) {
    const std::lock_guard garde(verrou_);
    return document_etat();
  }
  // Une boucle arrêtée juste avant se termine à son prochain tour (30 ms au plus) : sans
  // l'attendre, elle reprendrait avec le drapeau et deux boucles tourneraient.
  if (fil_acceptation_.joinable()) fil_acceptation_.join();

  const std::uint32_t premier = port == 0 ? port_wifi_defaut : port;
  const std::uint32_t fin = premier >= 65526 ? 65535 : premier + 10;
  std::expected<plateforme::Prise, std::string> ecoute = std::unexpected(std::string());
  for (std::uint32_t p = premier; p < fin && !ecoute; ++p) {
    ecoute = plateforme::ouvrir_ecoute(static_cast<std::uint16_t>(p));
  }
  if (!ecoute) ecoute = plateforme::ouvrir_ecoute(0);
  if (!ecoute) return std::unexpected("Impossible d'ouvrir le port Wi-Fi local : " + ecoute.error());
  const auto port_reel = plateforme::port_local(*ecoute);
  if (!port_reel) return std::unexpected("Adresse locale indisponible : " + port_reel.error());
  if (auto r = plateforme::rendre_non_bloquante(*ecoute); !r) {
    return std::unexpected("Configuration socket impossible : " + r.error());
  }
  const std::string ip = sonder_adresse_locale();
  {
    const std::lock_guard garde(verrou_);
    ctx_.etat.ip = ip;
    ctx_.etat.port = *port_reel;
  }
  en_marche_ = true;
  try {
    fil_acceptation_ = std::thread(&RuntimeWifi::boucle_acceptation, this, std::move(*ecoute));
  } catch (const std::system_error& e) {
    en_marche_ = false;
    return std::unexpected(std::string("Impossible de démarrer le serveur Wi-Fi local : ") + e.what());
  }
  const std::lock_guard garde(verrou_);
  return document_etat();
}

void RuntimeWifi::arreter() {
  en_marche_ = false;
}

std::string RuntimeWifi::etat() {
  const std::lock_guard garde(verrou_);
  return document_etat();
}

std::expected<std::string, std::string> RuntimeWifi::maj_snapshot(std::string_view snapshot_json) {
  std::string message;
  auto snapshot = analyser_snapshot(snapshot_json, &message);
  if (!snapshot) return std::unexpected("Snapshot JSON invalide : " + message);
  JsonO r = JsonO::object();
  {
    const std::lock_guard garde(verrou_);
    appliquer_snapshot(ctx_.etat, *snapshot);
    r["ok"] = true;
    r["revision"] = ctx_.etat.revision;
  }
  return serialiser(r);  // l'ancien contenu, resté dans `snapshot`, est libéré hors du verrou
}

std::string RuntimeWifi::tirer() {
  JsonO doc = JsonO::object();
  {
    const std::lock_guard garde(verrou_);
    auto& etat = ctx_.etat;
    const bool file_videe = !etat.file_mutations.empty();
    doc["mutations"] = std::exchange(etat.file_mutations, JsonO::array());
    doc["comptes_maj"] = etat.comptes_modifies ? etat.comptes : JsonO(nullptr);
    doc["invitations_maj"] = etat.invitations_modifiees ? etat.invitations : JsonO(nullptr);
    etat.comptes_modifies = false;
    etat.invitations_modifiees = false;
    doc["sessions"] = sessions_actives(etat.sessions, ctx_.maintenant());
    doc["revision"] = etat.revision;
    // Le fichier garde la file tant qu'elle n'a pas été remise : on l'y vide aussi.
    if (file_videe) ctx_.persister();
  }
  return serialiser(doc);  // la file remise peut être longue : sérialisée hors du verrou
}

void RuntimeWifi::revoquer(std::string_view jeton) {
  const std::lock_guard garde(verrou_);
  revoquer_sessions(ctx_.etat.sessions, jeton);
  ctx_.persister();
}

void RuntimeWifi::boucle_acceptation(plateforme::Prise ecoute) {
  // Attente bornée plutôt qu'un sommeil fixe : l'arrêt est vu en 30 ms au plus, et une
  // connexion est prise dès qu'elle arrive.
  while (en_marche_) {
    if (!plateforme::attendre_connexion(ecoute, attente_connexion)) continue;
    auto connexion = plateforme::accepter(ecoute);
    if (connexion) {
      lancer_connexion(std::move(*connexion));
    } else if (connexion.error() == plateforme::EchecAcceptation::erreur) {
      std::this_thread::sleep_for(pause_apres_erreur);
    }
  }
}

void RuntimeWifi::lancer_connexion(plateforme::ConnexionAcceptee connexion) {
  {
    const std::lock_guard garde(verrou_connexions_);
    if (connexions_ >= connexions_max_) return;  // la prise se ferme en sortant
    ++connexions_;
  }
  auto fin = [this] {
    const std::lock_guard garde(verrou_connexions_);
    --connexions_;
    connexions_terminees_.notify_all();
  };
  try {
    std::thread([this, fin, c = std::move(connexion)]() mutable {
      traiter_connexion(c.prise, [&](const Requete& requete) {
        return router_requete(verrou_, ctx_, statique_, requete, c.adresse_pair);
      });
      c.prise.fermer();
      fin();
    }).detach();
  } catch (const std::system_error&) {
    fin();  // plus de fil disponible : la connexion est fermée sans réponse
  }
}

void RuntimeWifi::attendre_connexions() {
  std::unique_lock garde(verrou_connexions_);
  connexions_terminees_.wait(garde, [this] { return connexions_ == 0; });
}

}  // namespace tolvex::lan
