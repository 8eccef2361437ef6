/*
 * Runs the application's one window on Windows. It creates a Win32 window, starts WebView2 inside
 * it, serves the embedded assets from memory under a fixed https origin, and connects page
 * messages to the command queue. executer_fenetre sizes and shows the window, then calls
 * demarrer_moteur, which creates the environment; environnement_cree creates the controller, and
 * controleur_cree sets up settings and handlers and navigates only after the bridge script is
 * registered. Commands from the page run on the FileCommandes thread, and their replies come back
 * to the window thread as message_reponse. The atomics let other threads reach the window only
 * through posted or sent messages.
 */
#include <windows.h>
// Après windows.h : flux en mémoire, boîte de choix de dossier.
#include <shlwapi.h>
#include <shobjidl.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "actifs.hpp"
#include "file_commandes.hpp"
#include "plateforme/chargeur_webview2_windows.hpp"
#include "plateforme/fenetre.hpp"
#include "plateforme/instance_windows.hpp"
#include "plateforme/rappel_com_windows.hpp"
#include "plateforme/texte_windows.hpp"
#include "profil.hpp"
#include "taille_fenetre.hpp"

namespace tolvex::plateforme {

namespace wv = tolvex::webview2;

namespace {

// Un seul nom d'hôte https, jamais résolu sur le réseau (.example est réservé) : la page est un
// contexte sécurisé d'origine stable, et IndexedDB la retrouve d'un lancement à l'autre.
constexpr std::string_view origine = "https://tolvex-orsenne.example/";
// Every request under the origin matches this wildcard, so every asset path reaches servir; it
// must name the same host as origine.
constexpr const wchar_t* filtre_origine = L"https://tolvex-orsenne.example/*";
// lParam carries a heap ReponsePont; ownership passes to the window procedure, which frees it
// after replying.
constexpr UINT message_reponse = WM_APP + 1;
// Le navigateur WebView2 entier s'est arrêté : la vue est recréée hors du rappel du moteur.
constexpr UINT message_relance = WM_APP + 2;
// Envoyés par le fil des commandes : la boîte de choix et la fermeture vivent sur celui de la fenêtre.
constexpr UINT message_choix_dossier = WM_APP + 3;
// The folder choice is sent with SendMessageW, so the ChoixDossier on the caller's stack stays
// valid until it is handled; the close request is only posted.
constexpr UINT message_fermer = WM_APP + 4;

// Set once the window exists and cleared at WM_DESTROY; other threads read it to know whether
// there is a window to message.
std::atomic<HWND> fenetre_ouverte{nullptr};
// Set by retenir_fermeture; while true, the first WM_CLOSE warns the page instead of destroying
// the window.
std::atomic<bool> fermeture_retenue{false};
// Ensures the page is warned only once per retention; retenir_fermeture resets it to false.
std::atomic<bool> fermeture_annoncee{false};

// Shown in a warning box when trouver_moteur finds no runtime, before any window exists.
constexpr const wchar_t* texte_sans_moteur =
    L"TOLVEX Orsenne a besoin du composant « Microsoft Edge WebView2 Runtime » pour afficher son "
    L"interface, et ce composant n'est pas installé sur cet ordinateur.\n\n"
    L"Installez « Microsoft Edge WebView2 Runtime » (programme d'installation « Evergreen », gratuit, "
    L"proposé par Microsoft), puis relancez TOLVEX Orsenne.";

// Côté page : définie avant tout script de la page principale de l'application, jamais dans un
// cadre ni sous une autre origine. Texte JSON dans les deux sens ; la promesse est rejetée avec
// le texte d'erreur de l'hôte.
constexpr const wchar_t* script_pont =
    LR"JS((() => {
  'use strict';
  if (window !== window.top || location.origin !== 'https://tolvex-orsenne.example') return;
  const canal = window.chrome && window.chrome.webview;
  if (!canal) return;
  const attentes = new Map();
  let suivant = 0;
  canal.addEventListener('message', (e) => {
    if (typeof e.data !== 'string') return;
    const r = JSON.parse(e.data);
    if (r.evenement === 'fermeture') {
      window.dispatchEvent(new Event('tolvex-fermeture'));
      return;
    }
    const attente = attentes.get(r.id);
    if (!attente) return;
    attentes.delete(r.id);
    if (r.ok) attente.resolve(JSON.parse(r.texte));
    else attente.reject(new Error(r.texte));
  });
  const invoke = (nom, args) =>
    new Promise((resolve, reject) => {
      const id = ++suivant;
      attentes.set(id, { resolve, reject });
      canal.postMessage(id + ':' + JSON.stringify({ nom, args: args === undefined ? {} : args }));
    });
  Object.defineProperty(window, '__TOLVEX__', { value: Object.freeze({ invoke }) });
})();)JS";

// Releases through the IUnknown part of the vtable and sets the pointer to null, so calling it
// again, or calling fermer twice, does nothing.
template <typename T>
void liberer(T*& objet) {
  if (objet != nullptr) objet->table->inconnu.Release(objet);
  objet = nullptr;
}

// Converts a CoTaskMem-allocated wide string to UTF-8 and frees it. A null pointer gives an empty
// string. Every string returned by a WebView2 getter here goes through this, so each one is freed
// exactly once.
std::string lire_texte(wchar_t* texte) {
  if (texte == nullptr) return {};
  std::string utf8 = vers_utf8(texte);
  CoTaskMemFree(texte);
  return utf8;
}

// Chemin d'une adresse de l'application, sans requête ni fragment, %XX décodés.
std::string chemin_demande(std::string_view adresse) {
  adresse.remove_prefix(origine.size() - 1);
  adresse = adresse.substr(0, adresse.find_first_of("?#"));
  std::string chemin;
  for (std::size_t i = 0; i < adresse.size(); ++i) {
    const auto chiffre = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // A '%' is decoded only when two hex digits follow it; an incomplete or non-hex escape such as
    // "%2G" is copied unchanged.
    if (adresse[i] == '%' && i + 2 < adresse.size() + 0 && chiffre(adresse[i + 1]) >= 0 &&
        chiffre(adresse[i + 2]) >= 0) {
      // For example, "%41" gives 4*16+1 = 65, the byte 'A', and i skips over both digits.
      chemin += static_cast<char>(chiffre(adresse[i + 1]) * 16 + chiffre(adresse[i + 2]));
      i += 2;
    } else {
      chemin += adresse[i];
    }
  }
  return chemin;
}

// Les cadres vides ou locaux créés par la page elle-même (impression) restent permis ; toute
// autre adresse passe par la commande ouvrir_url_externe, jamais par la vue.
bool navigation_permise(std::string_view uri) {
  // A prefix test on origine, which ends with '/', so a host that merely starts with the same
  // letters does not match.
  return uri.starts_with(origine) || uri.starts_with("blob:https://tolvex-orsenne.example/") ||
         uri == "about:blank" || uri == "about:srcdoc";
}

// Passed by reference from choisir_dossier to the window thread. resultat holds an error, an empty
// optional for a cancel, or the chosen path.
struct ChoixDossier {
  std::string titre;
  std::expected<std::optional<std::string>, std::string> resultat;
};

// Boîte « Sélectionner un dossier » du système, modale sur la fenêtre.
void montrer_choix_dossier(HWND proprietaire, ChoixDossier& choix) {
  IFileOpenDialog* dialogue = nullptr;
  HRESULT r = CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                               reinterpret_cast<void**>(&dialogue));
  if (FAILED(r)) {
    choix.resultat =
        std::unexpected("Choix du dossier impossible : " + message_systeme(static_cast<DWORD>(r)));
    return;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialogue->GetOptions(&options);
  // The folder-picking flags are added to the dialog's existing options. FOS_FORCEFILESYSTEM
  // limits the choice to file-system items.
  dialogue->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  dialogue->SetTitle(vers_large(choix.titre).c_str());
  r = dialogue->Show(proprietaire);
  // A cancel is not an error: the caller gets an empty optional.
  if (r == HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
    choix.resultat = std::optional<std::string>();
  } else if (FAILED(r)) {
    choix.resultat =
        std::unexpected("Choix du dossier impossible : " + message_systeme(static_cast<DWORD>(r)));
  } else {
    IShellItem* element = nullptr;
    wchar_t* chemin = nullptr;
    // SIGDN_FILESYSPATH fails for items with no file-system path, and that case becomes the error
    // below; on success lire_texte frees chemin.
    if (SUCCEEDED(dialogue->GetResult(&element)) &&
        SUCCEEDED(element->GetDisplayName(SIGDN_FILESYSPATH, &chemin))) {
      choix.resultat = std::optional<std::string>(lire_texte(chemin));
    } else {
      choix.resultat = std::unexpected("Choix du dossier impossible : dossier hors du système de fichiers");
    }
    if (element != nullptr) element->Release();
  }
  dialogue->Release();
}

// Allocated in the reply callback on the command thread, then freed by the window procedure, or by
// the callback itself if posting fails.
struct ReponsePont {
  std::uint64_t id;
  std::expected<std::string, std::string> resultat;
};

// --- Fenêtre ------------------------------------------------------------------------------------

struct Fenetre {
  // Owns the window handle and one reference to each WebView2 object; fermer gives those
  // references back.
  Fenetre(const ConfigurationFenetre& c, const TableCommandes& commandes)
      : configuration(c), file(commandes) {}

  // Held by reference. The caller's object outlives the window because Fenetre is a local of
  // executer_fenetre.
  const ConfigurationFenetre& configuration;
  HWND hwnd = nullptr;
  wv::Environnement* environnement = nullptr;
  wv::Controleur* controleur = nullptr;
  wv::Vue* vue = nullptr;
  // Set only by echouer; executer_fenetre returns it once the message loop ends.
  std::optional<std::string> erreur;
  std::function<void()> demarrer_moteur;  // environnement puis vue, au lancement et à la relance
  FileCommandes file;                     // dernier : ses réponses visent les membres ci-dessus

  // Destroying the window leads to WM_DESTROY and PostQuitMessage, which ends the message loop.
  // With no hwnd yet, the box has no owner and nothing is destroyed.
  void echouer(const std::string& message) {
    erreur = message;
    MessageBoxW(hwnd, vers_large(message).c_str(), L"TOLVEX Orsenne", MB_OK | MB_ICONERROR);
    if (hwnd != nullptr) DestroyWindow(hwnd);
  }

  // Makes the view fill the whole client area; it does nothing until the controller exists, and
  // controleur_cree calls it once at creation.
  void ajuster() {
    if (controleur == nullptr) return;
    RECT r;
    GetClientRect(hwnd, &r);
    controleur->table->put_Bounds(controleur, r);
  }

  // --- Actifs servis depuis la mémoire ---
  HRESULT servir(wv::ArgsRessource* args) {
    wv::Requete* requete = nullptr;
    // Any failure leaves the request without a response from the host.
    if (FAILED(args->table->get_Request(args, &requete))) return S_OK;
    wchar_t* uri = nullptr;
    requete->table->get_Uri(requete, &uri);
    liberer(requete);
    const std::string adresse = lire_texte(uri);
    // The filter already restricts requests to the origin; this check also keeps chemin_demande's
    // precondition.
    if (!adresse.starts_with(origine)) return S_OK;

    std::string cle = chemin_demande(adresse);
    // The bare origin, with or without a trailing slash, maps to the configured start page.
    if (cle.empty() || cle == "/") cle = std::string(configuration.page);
    // These defaults are kept when no asset matches the key: a 404 with a plain-text body.
    int statut = 404;
    std::wstring entetes = L"Content-Type: text/plain; charset=utf-8";
    std::string corps = "Actif introuvable";
    if (const Actif* actif = trouver_actif(cle)) {
      // Décompressé à chaque requête : seule la forme compressée vit dans l'exécutable.
      if (auto octets = decompresser(*actif)) {
        statut = 200;
        corps = std::move(*octets);
        // The content-security policy header is the configuration's policy followed directly by
        // politique_cadres.
        entetes = L"Content-Type: " + vers_large(actif->type_contenu) + L"\r\nContent-Security-Policy: " +
                  vers_large(configuration.politique_contenu) + vers_large(politique_cadres) +
                  L"\r\nX-Content-Type-Options: nosniff\r\nReferrer-Policy: no-referrer";
      } else {
        // If decompression fails, the error text becomes the body of a 500 response.
        statut = 500;
        corps = octets.error();
      }
    }
    // SHCreateMemStream copies the bytes, so corps may be destroyed once the stream exists.
    IStream* flux =
        SHCreateMemStream(reinterpret_cast<const BYTE*>(corps.data()), static_cast<UINT>(corps.size()));
    wv::Reponse* reponse = nullptr;
    const HRESULT r = environnement->table->CreateWebResourceResponse(
        environnement, flux, statut, statut == 200 ? L"OK" : L"Erreur", entetes.c_str(), &reponse);
    // The response is attached only if it was created; both local references are then released.
    if (SUCCEEDED(r)) args->table->put_Response(args, reponse);
    liberer(reponse);
    if (flux != nullptr) flux->Release();
    return S_OK;
  }

  // --- Pont de commandes ---
  HRESULT recevoir(wv::ArgsMessage* args) {
    wchar_t* source = nullptr;
    // The source is the URL of the document that sent the message.
    args->table->get_Source(args, &source);
    // Toute page chargée dans la vue pourrait écrire au canal : seule celle de l'application
    // est écoutée.
    if (!lire_texte(source).starts_with(origine)) return S_OK;
    wchar_t* brut = nullptr;
    if (FAILED(args->table->TryGetWebMessageAsString(args, &brut))) return S_OK;
    const std::string texte = lire_texte(brut);
    // The format "id:json" comes from script_pont. For example, "12:{\"nom\":\"x\",\"args\":{}}"
    // gives id 12 and the JSON after the first colon.
    const auto separateur = texte.find(':');
    std::uint64_t id = 0;
    // Only decimal digits may come before the colon; any other character drops the message. The id
    // is accumulated in unsigned 64-bit arithmetic.
    for (std::size_t i = 0; i < separateur && separateur != std::string::npos; ++i) {
      if (texte[i] < '0' || texte[i] > '9') return S_OK;
      id = id * 10 + static_cast<std::uint64_t>(texte[i] - '0');
    }
    // A message with no colon or with an empty id is ignored. The loop above does not run in
    // either case.
    if (separateur == std::string::npos || separateur == 0) return S_OK;
    // The callback runs later on the command thread, so it captures the window handle rather than
    // this.
    const HWND cible = hwnd;
    file.soumettre(texte.substr(separateur + 1),
                   [cible, id](std::expected<std::string, std::string> resultat) {
                     // Seul le fil de la fenêtre touche à la vue : la réponse y est renvoyée par un message.
                     auto* reponse = new ReponsePont{id, std::move(resultat)};
                     // If the window is gone, the post fails and the reply is deleted here
                     // instead.
                     if (!PostMessageW(cible, message_reponse, 0, reinterpret_cast<LPARAM>(reponse)))
                       delete reponse;
                   });
    return S_OK;
  }

  // Première demande de fermeture retenue : la page est prévenue par le canal du pont.
  void annoncer_fermeture() {
    // script_pont recognizes this event and dispatches "tolvex-fermeture" on window instead of
    // resolving a promise.
    const std::wstring texte = vers_large(Json{{"evenement", "fermeture"}}.dump());
    vue->table->PostWebMessageAsString(vue, texte.c_str());
  }

  void repondre(const ReponsePont& reponse) {
    // After fermer, vue is null and the reply is dropped.
    if (vue == nullptr) return;
    // The fields match what script_pont reads. On success, texte is itself JSON text that the page
    // parses again.
    const Json message = {{"id", reponse.id},
                          {"ok", reponse.resultat.has_value()},
                          {"texte", reponse.resultat ? *reponse.resultat : reponse.resultat.error()}};
    // The replace handler substitutes invalid UTF-8 in the result instead of letting dump throw.
    const std::wstring texte = vers_large(message.dump(-1, ' ', false, Json::error_handler_t::replace));
    vue->table->PostWebMessageAsString(vue, texte.c_str());
  }

  // --- Mise en place de la vue ---
  HRESULT controleur_cree(HRESULT erreur_creation, wv::Controleur* cree) {
    if (FAILED(erreur_creation) || cree == nullptr) {
      echouer("Création de la vue WebView2 impossible : " +
              message_systeme(static_cast<DWORD>(erreur_creation)));
      return S_OK;
    }
    controleur = cree;
    // The callback's pointer is only borrowed, so a reference is taken here; fermer releases it.
    controleur->table->inconnu.AddRef(controleur);
    // This fills vue with a reference of its own, which fermer also releases.
    controleur->table->get_CoreWebView2(controleur, &vue);
    ajuster();

    wv::Reglages* reglages = nullptr;
    if (SUCCEEDED(vue->table->get_Settings(vue, &reglages))) {
      reglages->table->put_IsWebMessageEnabled(reglages, TRUE);
      // Dev tools and host objects are turned off; the string message channel is the only bridge
      // left on.
      reglages->table->put_AreDevToolsEnabled(reglages, FALSE);
      reglages->table->put_AreHostObjectsAllowed(reglages, FALSE);
      reglages->table->put_IsStatusBarEnabled(reglages, FALSE);
      liberer(reglages);
    }

    // One token is reused for every handler; none is removed on its own, and all of them end with
    // the controller's Close.
    wv::Jeton jeton{};
    auto* ressources = wv::Rappel<wv::Vue*, wv::ArgsRessource*>::creer(
        wv::iid_ressource_demandee, [this](wv::Vue*, wv::ArgsRessource* a) { return servir(a); });
    vue->table->add_WebResourceRequested(vue, ressources, &jeton);
    // The view keeps its own reference to a handler once it is added, so the local one is dropped.
    wv::Rappel<wv::Vue*, wv::ArgsRessource*>::liberer(ressources);
    vue->table->AddWebResourceRequestedFilter(vue, filtre_origine, wv::contexte_tout);

    auto* messages = wv::Rappel<wv::Vue*, wv::ArgsMessage*>::creer(
        wv::iid_message_recu, [this](wv::Vue*, wv::ArgsMessage* a) { return recevoir(a); });
    vue->table->add_WebMessageReceived(vue, messages, &jeton);
    wv::Rappel<wv::Vue*, wv::ArgsMessage*>::liberer(messages);

    // The same handler checks both top-level and frame navigations.
    auto* navigation = wv::Rappel<wv::Vue*, wv::ArgsNavigation*>::creer(
        wv::iid_navigation_commence, [](wv::Vue*, wv::ArgsNavigation* a) {
          wchar_t* uri = nullptr;
          a->table->get_Uri(a, &uri);
          if (!navigation_permise(lire_texte(uri))) a->table->put_Cancel(a, TRUE);
          return S_OK;
        });
    vue->table->add_NavigationStarting(vue, navigation, &jeton);
    vue->table->add_FrameNavigationStarting(vue, navigation, &jeton);
    wv::Rappel<wv::Vue*, wv::ArgsNavigation*>::liberer(navigation);

    // Aucune seconde fenêtre : une demande traitée sans fenêtre fournie n'ouvre rien.
    auto* fenetres = wv::Rappel<wv::Vue*, wv::ArgsFenetre*>::creer(
        wv::iid_fenetre_demandee,
        [](wv::Vue*, wv::ArgsFenetre* a) { return a->table->put_Handled(a, TRUE); });
    vue->table->add_NewWindowRequested(vue, fenetres, &jeton);
    wv::Rappel<wv::Vue*, wv::ArgsFenetre*>::liberer(fenetres);

    // Processus de rendu arrêté (plantage, mémoire) ou bloqué : la page est rechargée, ses
    // données sont dans IndexedDB ; l'hôte et son serveur Wi-Fi continuent.
    auto* echecs = wv::Rappel<wv::Vue*, wv::ArgsEchec*>::creer(
        wv::iid_processus_echoue, [this](wv::Vue* v, wv::ArgsEchec* a) {
          int genre = -1;
          a->table->get_ProcessFailedKind(a, &genre);
          // A crashed or hung renderer only needs a reload. A browser exit is posted so the
          // restart happens outside this callback. Other failure kinds are ignored.
          if (genre == wv::echec_rendu || genre == wv::rendu_bloque) {
            v->table->Reload(v);
          } else if (genre == wv::echec_navigateur) {
            PostMessageW(hwnd, message_relance, 0, 0);
          }
          return S_OK;
        });
    vue->table->add_ProcessFailed(vue, echecs, &jeton);
    wv::Rappel<wv::Vue*, wv::ArgsEchec*>::liberer(echecs);

    // La page n'est ouverte qu'une fois le script du pont inscrit.
    auto* script = wv::Rappel<HRESULT, LPCWSTR>::creer(wv::iid_script_ajoute, [this](HRESULT, LPCWSTR) {
      const std::wstring page = vers_large(std::string(origine) + std::string(configuration.page));
      vue->table->Navigate(vue, page.c_str());
      // Gives keyboard focus to the page as soon as it starts loading.
      controleur->table->MoveFocus(controleur, 0);
      return S_OK;
    });
    vue->table->AddScriptToExecuteOnDocumentCreated(vue, script_pont, script);
    wv::Rappel<HRESULT, LPCWSTR>::liberer(script);
    return S_OK;
  }

  // Second step of startup. The environment is kept because servir needs it to build responses.
  HRESULT environnement_cree(HRESULT erreur_creation, wv::Environnement* cree) {
    if (FAILED(erreur_creation) || cree == nullptr) {
      echouer("Démarrage du moteur WebView2 impossible : " +
              message_systeme(static_cast<DWORD>(erreur_creation)));
      return S_OK;
    }
    environnement = cree;
    environnement->table->inconnu.AddRef(environnement);
    auto* gestionnaire = wv::Rappel<HRESULT, wv::Controleur*>::creer(
        wv::iid_controleur_cree, [this](HRESULT e, wv::Controleur* c) { return controleur_cree(e, c); });
    const HRESULT r = environnement->table->CreateCoreWebView2Controller(environnement, hwnd, gestionnaire);
    wv::Rappel<HRESULT, wv::Controleur*>::liberer(gestionnaire);
    // A synchronous failure is reported the same way as a failure passed to the callback.
    if (FAILED(r))
      echouer("Création de la vue WebView2 impossible : " + message_systeme(static_cast<DWORD>(r)));
    return S_OK;
  }

  // Closes the controller, then releases the view, controller and environment, setting each to
  // null. It is called both before a restart and at WM_DESTROY, and a second call does nothing.
  void fermer() {
    if (controleur != nullptr) controleur->table->Close(controleur);
    liberer(vue);
    liberer(controleur);
    liberer(environnement);
  }
};

LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  // WM_NCCREATE carries &fenetre from CreateWindowExW. Messages that arrive before it find no
  // pointer and go to DefWindowProcW.
  if (message == WM_NCCREATE) {
    auto* fenetre = static_cast<Fenetre*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    fenetre->hwnd = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(fenetre));
  }
  auto* fenetre = reinterpret_cast<Fenetre*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (fenetre == nullptr) return DefWindowProcW(hwnd, message, w, l);
  // Une copie suivante du même profil demande la fenêtre : elle revient au premier plan.
  if (message == message_premier_plan()) {
    if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
    SetForegroundWindow(hwnd);
    return 1;
  }
  switch (message) {
    case WM_SIZE:
      fenetre->ajuster();
      return 0;
    case WM_MOVE:
      if (fenetre->controleur != nullptr) {
        // Tells the controller that the window has moved, so the view can follow its new position.
        fenetre->controleur->table->NotifyParentWindowPositionChanged(fenetre->controleur);
      }
      return 0;
    case WM_SETFOCUS:
      if (fenetre->controleur != nullptr) fenetre->controleur->table->MoveFocus(fenetre->controleur, 0);
      return 0;
    case WM_GETMINMAXINFO: {
      // The minimum size is in logical units scaled to this window's DPI. For example, largeur_min
      // 800 at 144 dpi gives MulDiv(800,144,96) = 1200 client pixels, and the frame is then added.
      const UINT dpi = GetDpiForWindow(hwnd);
      RECT r{0, 0, MulDiv(fenetre->configuration.largeur_min, static_cast<int>(dpi), 96),
             MulDiv(fenetre->configuration.hauteur_min, static_cast<int>(dpi), 96)};
      AdjustWindowRectExForDpi(&r, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
      auto* limites = reinterpret_cast<MINMAXINFO*>(l);
      limites->ptMinTrackSize = {r.right - r.left, r.bottom - r.top};
      return 0;
    }
    case message_reponse: {
      // Takes ownership of the ReponsePont posted by recevoir's callback.
      const std::unique_ptr<ReponsePont> reponse(reinterpret_cast<ReponsePont*>(l));
      fenetre->repondre(*reponse);
      return 0;
    }
    case message_relance:
      fenetre->fermer();
      fenetre->demarrer_moteur();
      return 0;
    case message_choix_dossier:
      montrer_choix_dossier(hwnd, *reinterpret_cast<ChoixDossier*>(l));
      // A non-zero result is how choisir_dossier tells a handled request from a window that has
      // closed.
      return 1;
    case WM_CLOSE:
      // The first close while retention is on and the view is alive only warns the page. A later
      // WM_CLOSE, until retenir_fermeture resets the flag, destroys the window.
      if (fenetre->vue != nullptr && fermeture_retenue && !fermeture_annoncee.exchange(true)) {
        fenetre->annoncer_fermeture();
        return 0;
      }
      DestroyWindow(hwnd);
      return 0;
    case message_fermer:
      // Sent by fermer_fenetre; it ignores the retention.
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      // Cleared first so that other threads stop messaging a window that is being destroyed.
      fenetre_ouverte = nullptr;
      fenetre->fermer();
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, w, l);
  }
}

}  // namespace

std::expected<void, std::string> executer_fenetre(const ConfigurationFenetre& configuration,
                                                  const TableCommandes& commandes,
                                                  const ProfilExclusif& profil, const EssaiFenetre* essai) {
  // The test window is not supported here; any non-null essai fails at once.
  if (essai != nullptr) return std::unexpected("essai de la fenêtre non disponible sous Windows");
  const auto dossier_vue = dossier_profil(configuration.identifiant_application);
  if (!dossier_vue) return std::unexpected(dossier_vue.error());
  const auto moteur = webview2::trouver_moteur();
  if (!moteur) {
    MessageBoxW(nullptr, texte_sans_moteur, L"TOLVEX Orsenne", MB_OK | MB_ICONWARNING);
    return std::unexpected("Microsoft Edge WebView2 Runtime n'est pas installé");
  }
  // Le moteur et ses rappels vivent dans un appartement à fil unique : celui de la fenêtre.
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
    return std::unexpected("Initialisation de COM impossible");
  }

  // Lives on this stack for the whole loop; the window procedure and the engine callbacks use its
  // address.
  Fenetre fenetre(configuration, commandes);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW classe{};
  classe.cbSize = sizeof classe;
  classe.lpfnWndProc = procedure;
  classe.hInstance = instance;
  classe.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  classe.hIconSm = classe.hIcon;
  classe.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  classe.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  classe.lpszClassName = classe_fenetre;
  RegisterClassExW(&classe);

  const UINT dpi = GetDpiForSystem();
  const auto en_pixels = [dpi](int points) { return MulDiv(points, static_cast<int>(dpi), 96); };
  RECT bords{0, 0, 0, 0};
  // Adjusting an empty rectangle gives the frame's thickness at the system DPI.
  AdjustWindowRectExForDpi(&bords, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
  const Dimensions cadre{bords.right - bords.left, bords.bottom - bords.top};
  // Zone de travail de l'écran principal, où la fenêtre s'ouvre : la barre des tâches en est ôtée.
  MONITORINFO ecran{};
  ecran.cbSize = sizeof ecran;
  std::optional<Dimensions> zone;
  if (GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &ecran) != 0) {
    zone = Dimensions{ecran.rcWork.right - ecran.rcWork.left, ecran.rcWork.bottom - ecran.rcWork.top};
  }
  // taille_initiale receives the wanted and minimum client sizes in pixels, the work area if it is
  // known, and the frame size.
  const Dimensions interieur = taille_initiale(
      {en_pixels(configuration.largeur), en_pixels(configuration.hauteur)},
      {en_pixels(configuration.largeur_min), en_pixels(configuration.hauteur_min)}, zone, cadre);
  const int largeur = interieur.largeur + cadre.largeur;
  const int hauteur = interieur.hauteur + cadre.hauteur;
  // Centrée dans la zone de travail : à la place par défaut (décalée en cascade), une fenêtre qui
  // la remplit déborderait sous la barre des tâches.
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  if (zone) {
    // For example, a work area of 1920x1040 and a window of 1216x840 give x = left+352 and y =
    // top+100. max(0) keeps a larger window at the area's top-left corner.
    x = ecran.rcWork.left + std::max(0, (zone->largeur - largeur) / 2);
    y = ecran.rcWork.top + std::max(0, (zone->hauteur - hauteur) / 2);
  }
  const std::wstring titre = vers_large(configuration.titre);
  if (CreateWindowExW(0, classe_fenetre, titre.c_str(), WS_OVERLAPPEDWINDOW, x, y, largeur, hauteur, nullptr,
                      nullptr, instance, &fenetre) == nullptr) {
    CoUninitialize();
    return std::unexpected("Création de la fenêtre impossible : " + message_systeme(GetLastError()));
  }
  marquer_fenetre(profil, fenetre.hwnd);
  fenetre_ouverte = fenetre.hwnd;
  ShowWindow(fenetre.hwnd, SW_SHOWDEFAULT);

  // Captures references to locals that last until this function returns; message_relance calls it
  // again from inside the loop.
  fenetre.demarrer_moteur = [&fenetre, &moteur, &dossier_vue] {
    auto* gestionnaire = wv::Rappel<HRESULT, wv::Environnement*>::creer(
        wv::iid_environnement_cree,
        [&fenetre](HRESULT e, wv::Environnement* env) { return fenetre.environnement_cree(e, env); });
    // Synchronous failure goes through echouer; asynchronous failure arrives in
    // environnement_cree.
    if (auto cree = webview2::creer_environnement(*moteur, *dossier_vue, gestionnaire); !cree) {
      fenetre.echouer(cree.error());
    }
    wv::Rappel<HRESULT, wv::Environnement*>::liberer(gestionnaire);
  };
  fenetre.demarrer_moteur();

  MSG message;
  // GetMessageW returns -1 on error, so an error ends the loop just as WM_QUIT does.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  CoUninitialize();
  // Any error recorded by echouer during the session becomes the result.
  if (fenetre.erreur) return std::unexpected(*fenetre.erreur);
  return {};
}

// Called from another thread, which blocks until the dialog closes on the window thread.
std::expected<std::optional<std::string>, std::string> choisir_dossier(const std::string& titre) {
  const HWND fenetre = fenetre_ouverte;
  // This empty result is always replaced by montrer_choix_dossier when the message is handled.
  ChoixDossier choix{titre, std::optional<std::string>()};
  // La boîte tourne sur le fil de la fenêtre (appartement COM du moteur) ; ce fil-ci attend.
  if (fenetre == nullptr ||
      SendMessageW(fenetre, message_choix_dossier, 0, reinterpret_cast<LPARAM>(&choix)) == 0) {
    return std::unexpected("Fenêtre fermée pendant le choix du dossier");
  }
  return choix.resultat;
}

// Resetting fermeture_annoncee makes the next close warn the page again.
void retenir_fermeture(bool retenir) {
  fermeture_retenue = retenir;
  fermeture_annoncee = false;
}

void fermer_fenetre() {
  // Only posts the message, so it returns at once; it does nothing if there is no window.
  if (const HWND fenetre = fenetre_ouverte; fenetre != nullptr) PostMessageW(fenetre, message_fermer, 0, 0);
}

// The box has no owner, so it does not depend on the window existing.
void afficher_avertissement(const std::string& titre, const std::string& texte) {
  MessageBoxW(nullptr, vers_large(texte).c_str(), vers_large(titre).c_str(), MB_OK | MB_ICONWARNING);
}

}  // namespace tolvex::plateforme
