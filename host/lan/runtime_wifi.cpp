#include "runtime_wifi.hpp"

#include <chrono>
#include <memory>
#include <system_error>

#include "connexion_http.hpp"
#include "mesure_json.hpp"
#include "plateforme/dossiers.hpp"
#include "routeur_http.hpp"
#include "sessions_wifi.hpp"
#include "sonde_adresse.hpp"

namespace tolvex::lan {

namespace {

constexpr std::chrono::milliseconds attente_connexion{30};
constexpr std::chrono::milliseconds pause_apres_erreur{60};

std::optional<JsonO> analyser_snapshot(std::string_view texte, std::string* message = nullptr) {
  // Un enregistrement imbriqué sans borne ferait tomber la copie ou l'envoi du snapshot.
  if (mesurer_json(texte).trop_profond) {
    if (message != nullptr)
      *message = "imbrication de plus de " + std::to_string(profondeur_json_max) + " niveaux";
    return std::nullopt;
  }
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
    : ctx_(std::move(options.dossier_donnees), std::move(options.horloge)),
      statique_(std::move(options.dossier_secours)),
      connexions_max_(options.connexions_simultanees_max),
      par_pair_max_(options.connexions_par_pair_max),
      delai_requete_(options.delai_requete),
      budget_(options.corps_en_vol_max, options.corps_en_vol_par_pair_max) {}

RuntimeWifi::~RuntimeWifi() {
  {
    const std::lock_guard garde(cycle_);
    arreter();
    if (fil_acceptation_.joinable()) fil_acceptation_.join();
  }
  couper_connexions();  // celles que la boucle a lancées pendant l'arrêt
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
  // Le Propriétaire doit savoir que le serveur ne peut plus écrire son état (carte de partage).
  doc["erreur_fichier_etat"] = ctx_.fichier.erreur();
  return serialiser(doc);
}

std::expected<std::string, std::string> RuntimeWifi::demarrer(std::uint16_t port,
                                                              std::string_view snapshot_json) {
  // Analyse hors du verrou : les connexions ne doivent pas attendre le travail du parseur.
  if (auto snapshot = analyser_snapshot(snapshot_json)) {
    const std::lock_guard garde(verrou_);
    appliquer_snapshot(ctx_.etat, *snapshot);
    relire_fichier_etat(ctx_.fichier.dossier(), ctx_.etat, ctx_.maintenant());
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
  couper_connexions();
}

void RuntimeWifi::attendre_ecritures_differees() {
  ctx_.fichier.attendre_ecritures();
}

std::size_t RuntimeWifi::connexions_en_cours() {
  const std::lock_guard garde(verrou_connexions_);
  return vivantes_.size();
}

std::string RuntimeWifi::etat() {
  const std::lock_guard garde(verrou_);
  purger_sessions(ctx_.etat.sessions, ctx_.maintenant());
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

std::expected<std::string, std::string> RuntimeWifi::maj_delta(std::string_view delta_json) {
  std::string message;
  auto delta = analyser_snapshot(delta_json, &message);
  if (!delta) return std::unexpected("Delta JSON invalide : " + message);
  JsonO r = JsonO::object();
  {
    const std::lock_guard garde(verrou_);
    if (auto applique = appliquer_delta(ctx_.etat, *delta); !applique)
      return std::unexpected(applique.error());
    r["ok"] = true;
    r["revision"] = ctx_.etat.revision;
  }
  return serialiser(r);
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
    purger_sessions(etat.sessions, ctx_.maintenant());
    doc["sessions"] = sessions_actives(etat.sessions, ctx_.maintenant());
    doc["revision"] = etat.revision;
    // Le fichier garde la file tant qu'elle n'a pas été remise : on l'y vide aussi.
    if (file_videe) ctx_.fichier.ecrire(etat);
    doc["erreur_fichier_etat"] = ctx_.fichier.erreur();
  }
  return serialiser(doc);  // la file remise peut être longue : sérialisée hors du verrou
}

std::expected<void, std::string> RuntimeWifi::revoquer(std::string_view jeton) {
  const std::lock_guard garde(verrou_);
  // Sur le disque avant la réponse : un arrêt brutal juste après ne doit pas rendre le jeton valable.
  if (revoquer_sessions(ctx_.etat.sessions, jeton) && !ctx_.fichier.ecrire(ctx_.etat)) {
    return std::unexpected("Révocation non enregistrée sur le disque : " + ctx_.fichier.erreur());
  }
  return {};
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
  auto c = std::make_shared<plateforme::ConnexionAcceptee>(std::move(connexion));
  {
    const std::lock_guard garde(verrou_connexions_);
    // Arrêt en cours : la connexion ne serait plus coupée. Plafonds atteints : fermée aussitôt.
    if (!en_marche_ || vivantes_.size() >= connexions_max_ || par_pair_[c->adresse_pair] >= par_pair_max_) {
      if (par_pair_[c->adresse_pair] == 0) par_pair_.erase(c->adresse_pair);
      return;  // la prise se ferme en sortant
    }
    vivantes_.insert(c.get());
    ++par_pair_[c->adresse_pair];
  }
  try {
    std::thread([this, c] { servir(*c); }).detach();
  } catch (const std::system_error&) {
    fin_connexion(*c);  // plus de fil disponible : la connexion est fermée sans réponse
  }
}

void RuntimeWifi::servir(plateforme::ConnexionAcceptee& c) {
  // Bord du fil : une exception (allocation impossible…) ne doit pas terminer le processus.
  try {
    const ServiceConnexion service{prend_un_corps,
                                   [&](const Requete& requete) {
                                     return router_requete(verrou_, ctx_, statique_, requete, c.adresse_pair);
                                   },
                                   &budget_, delai_requete_, c.adresse_pair};
    traiter_connexion(c.prise, service);
  } catch (const std::exception& e) {
    signaler_exception(e.what());
  } catch (...) {
    signaler_exception("exception inconnue");
  }
  fin_connexion(c);
}

void RuntimeWifi::fin_connexion(plateforme::ConnexionAcceptee& c) {
  const std::lock_guard garde(verrou_connexions_);
  vivantes_.erase(&c);
  if (const auto it = par_pair_.find(c.adresse_pair); it != par_pair_.end() && --it->second == 0) {
    par_pair_.erase(it);
  }
  // La prise est fermée sous le verrou : couper_connexions ne touche jamais une poignée réutilisée.
  c.prise.fermer();
  connexions_terminees_.notify_all();
}

void RuntimeWifi::couper_connexions() {
  const std::lock_guard garde(verrou_connexions_);
  for (const auto* c : vivantes_) plateforme::couper(c->prise);
}

void RuntimeWifi::attendre_connexions() {
  std::unique_lock garde(verrou_connexions_);
  connexions_terminees_.wait(garde, [this] { return vivantes_.empty(); });
}

}  // namespace tolvex::lan
