/*
 * Runs the application window with GTK and WebKitGTK. A custom URI scheme serves the embedded
 * assets with security headers, and navigation is kept to the app origin. Page calls arrive on a
 * script message channel, go to a command queue, and their results return through idle callbacks
 * on the main context. executer_fenetre builds the context, the content manager, the view and the
 * window in that order, then blocks in gtk_main. Other threads reach the window through
 * g_main_context_invoke, file-scope atomics and a promise. In test mode, the first finished load
 * runs a script, then takes a snapshot, then destroys the window.
 */
#include "plateforme/fenetre.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string_view>

#include "actifs.hpp"
#include "file_commandes.hpp"
#include "plateforme/instance_linux.hpp"
#include "profil.hpp"
#include "taille_fenetre.hpp"

namespace tolvex::plateforme {

namespace {

// L'origine décide où vivent IndexedDB et localStorage : elle ne doit jamais changer.
constexpr const char* schema = "tolvex";
// Scheme requests and bridge messages are checked against this prefix. The start URL is this
// prefix followed by configuration.page.
constexpr std::string_view origine = "tolvex://app/";
// Must match both window.webkit.messageHandlers.tolvex in script_pont and the detail of the
// script-message-with-reply-received::tolvex signal.
constexpr const char* canal = "tolvex";
// Looked up in the asset table by poser_icone; if it is absent, the window keeps the default icon.
constexpr std::string_view logo_fenetre = "/medias/logos/tolvex-orsenne-256.png";
// Les décorations du gestionnaire de fenêtres ne sont connues qu'une fois la fenêtre affichée :
// on réserve la hauteur d'une barre de titre usuelle.
constexpr Dimensions cadre_estime{0, 40};

// Côté page : une seule fonction, définie avant tout script de la page, qui envoie un texte JSON
// et rend une promesse (rejetée avec le texte d'erreur de l'hôte).
constexpr const char* script_pont = R"JS((() => {
  'use strict';
  const canal = window.webkit.messageHandlers.tolvex;
  const invoke = (nom, args) =>
    canal
      .postMessage(JSON.stringify({ nom, args: args === undefined ? {} : args }))
      .then((texte) => JSON.parse(texte));
  Object.defineProperty(window, '__TOLVEX__', { value: Object.freeze({ invoke }) });
})();)JS";

// Holds the state that every WebKit and GTK callback receives as user data. It lives on the stack
// of executer_fenetre for the whole run of gtk_main.
struct Fenetre {
  Fenetre(const ConfigurationFenetre& c, const EssaiFenetre* e, const TableCommandes& commandes)
      : configuration(c), essai(e), file(commandes) {}

  // Held by reference, so the caller's configuration must outlive the window.
  const ConfigurationFenetre& configuration;
  const EssaiFenetre* essai;
  // Runs the page's commands; its completion callback is set per message in recevoir_message.
  FileCommandes file;
  GtkWidget* fenetre = nullptr;
  WebKitWebView* vue = nullptr;
  // Set on the first finished or failed load, so the test script runs at most once even after a
  // reload.
  bool chargee = false;
  // Filled by script_termine, possibly replaced by the error from capture_prete, then handed to
  // the test callback.
  std::expected<std::string, std::string> resultat_essai;
};

// Fenêtre ouverte : lue et changée sur le fil de la fenêtre seulement.
Fenetre* fenetre_ouverte = nullptr;
// Read by choisir_dossier while it waits, so it can stop once gtk_main has returned.
std::atomic<bool> boucle_terminee{false};
// Written by retenir_fermeture from any thread and read by demande_fermeture on the window thread.
std::atomic<bool> fermeture_retenue{false};
// The exchange in demande_fermeture lets only the first close request after each arming be
// announced; retenir_fermeture resets the flag.
std::atomic<bool> fermeture_annoncee{false};
constexpr const char* script_fermeture = "window.dispatchEvent(new Event('tolvex-fermeture'));";

// A null text never matches, which covers WebKit returning no URI.
bool commence_par(const char* texte, std::string_view prefixe) {
  return texte != nullptr && std::string_view(texte).starts_with(prefixe);
}

// Deleter templated on a C release function, so unique_ptr can own GLib allocations and Attente
// without storing a function pointer.
template <auto liberer>
struct Liberateur {
  template <typename T>
  void operator()(T* p) const {
    liberer(p);
  }
};
using TexteGlib = std::unique_ptr<char, Liberateur<g_free>>;

// --- Actifs servis sous le schéma de l'application ---------------------------------------

void refuser_requete(WebKitURISchemeRequest* requete, const char* message) {
  // Every refusal is reported as "not found", whatever its cause.
  GError* erreur = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message);
  webkit_uri_scheme_request_finish_error(requete, erreur);
  g_error_free(erreur);
}

// Maps the request path to an embedded asset, decompresses it, and answers with its content type
// and the security headers.
void servir_actif(WebKitURISchemeRequest* requete, gpointer donnees) {
  const auto& fenetre = *static_cast<const Fenetre*>(donnees);
  if (!commence_par(webkit_uri_scheme_request_get_uri(requete), origine)) {
    refuser_requete(requete, "Origine inconnue");
    return;
  }
  // The path is percent-decoded, so /a%20b.css looks up "/a b.css". A path that fails to decode
  // gives a null pointer and is treated as empty.
  const TexteGlib chemin(g_uri_unescape_string(webkit_uri_scheme_request_get_path(requete), nullptr));
  std::string_view cle = chemin ? std::string_view(chemin.get()) : std::string_view();
  // An empty path or the root serves the configured start page.
  if (cle.empty() || cle == "/") cle = fenetre.configuration.page;
  const Actif* actif = trouver_actif(cle);
  if (actif == nullptr) {
    refuser_requete(requete, "Actif introuvable");
    return;
  }
  // Décompressé à chaque requête : seule la forme compressée vit dans l'exécutable.
  auto octets = decompresser(*actif);
  if (!octets) {
    refuser_requete(requete, octets.error().c_str());
    return;
  }
  // The decompressed text moves to the heap and GBytes owns it; its free function deletes the
  // string when the last reference to the bytes is dropped.
  auto* contenu = new std::string(std::move(*octets));
  GBytes* tampon = g_bytes_new_with_free_func(
      contenu->data(), contenu->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, contenu);
  GInputStream* flux = g_memory_input_stream_new_from_bytes(tampon);
  WebKitURISchemeResponse* reponse =
      webkit_uri_scheme_response_new(flux, static_cast<gint64>(g_bytes_get_size(tampon)));
  // Copied so that a null-terminated text can be passed to the C calls below.
  const std::string type(actif->type_contenu);
  webkit_uri_scheme_response_set_content_type(reponse, type.c_str());
  webkit_uri_scheme_response_set_status(reponse, 200, nullptr);
  SoupMessageHeaders* entetes = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Avec nosniff, WebKit lit le type dans ces en-têtes : sans lui, la feuille de style serait
  // écartée.
  soup_message_headers_append(entetes, "Content-Type", type.c_str());
  // The page policy and politique_cadres are joined as they are; no separator is added here.
  const std::string politique =
      std::string(fenetre.configuration.politique_contenu) + std::string(politique_cadres);
  soup_message_headers_append(entetes, "Content-Security-Policy", politique.c_str());
  soup_message_headers_append(entetes, "X-Content-Type-Options", "nosniff");
  soup_message_headers_append(entetes, "Referrer-Policy", "no-referrer");
  webkit_uri_scheme_response_set_http_headers(reponse, entetes);
  webkit_uri_scheme_request_finish_with_response(requete, reponse);
  g_object_unref(reponse);
  g_object_unref(flux);
  g_bytes_unref(tampon);
}

// --- Pont de commandes ---------------------------------------------------------------------

// Réponse en attente : garde la réponse de WebKit et le contexte JavaScript jusqu'au retour sur
// le fil de la fenêtre, le seul qui touche à WebKit.
struct Attente {
  // Referenced in recevoir_message and released only in liberer_attente.
  WebKitScriptMessageReply* reponse;
  // Kept referenced so that repondre can build a JavaScript string in the page's context later.
  JSCContext* contexte;
  std::expected<std::string, std::string> resultat;
};

// Serves as the destroy notify of the idle source and as the deleter of AttentePossedee. The reply
// is therefore released whether the callback runs or is destroyed without running.
void liberer_attente(gpointer donnees) {
  auto* attente = static_cast<Attente*>(donnees);
  webkit_script_message_reply_unref(attente->reponse);
  g_object_unref(attente->contexte);
  delete attente;
}
using AttentePossedee = std::unique_ptr<Attente, Liberateur<liberer_attente>>;

// Runs on the main context: a value resolves the page's promise with the JSON text, and an error
// rejects it with the message.
gboolean repondre(gpointer donnees) {
  auto* attente = static_cast<Attente*>(donnees);
  if (attente->resultat) {
    JSCValue* valeur = jsc_value_new_string(attente->contexte, attente->resultat->c_str());
    webkit_script_message_reply_return_value(attente->reponse, valeur);
    g_object_unref(valeur);
  } else {
    webkit_script_message_reply_return_error_message(attente->reponse, attente->resultat.error().c_str());
  }
  // Removing the source makes GLib call liberer_attente, which releases the reply and the context.
  return G_SOURCE_REMOVE;
}

// Receives every page call. It checks the sender and the message type, then hands the text to the
// command queue. It returns TRUE in every case to mark the message as handled, with the answer
// sent later by repondre.
gboolean recevoir_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reponse,
                          gpointer donnees) {
  auto& fenetre = *static_cast<Fenetre*>(donnees);
  // Toute page chargée dans la vue pourrait écrire au canal : seule celle de l'application
  // est écoutée.
  if (!commence_par(webkit_web_view_get_uri(fenetre.vue), origine)) {
    webkit_script_message_reply_return_error_message(reponse, "Page non autorisée à appeler l'hôte");
    return TRUE;
  }
  if (!jsc_value_is_string(message)) {
    webkit_script_message_reply_return_error_message(reponse,
                                                     "Message du pont illisible : texte JSON attendu");
    return TRUE;
  }
  const TexteGlib texte(jsc_value_to_string(message));
  // The extra reference keeps the reply valid after this handler returns; liberer_attente drops
  // it.
  webkit_script_message_reply_ref(reponse);
  AttentePossedee attente(
      new Attente{reponse, JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))), std::string()});
  // Whatever thread runs the completion, it only stores the result and schedules repondre on the
  // default main context. release() passes ownership of Attente to the idle source.
  fenetre.file.soumettre(
      texte.get(), [attente = std::move(attente)](std::expected<std::string, std::string> resultat) mutable {
        attente->resultat = std::move(resultat);
        g_idle_add_full(G_PRIORITY_DEFAULT, repondre, attente.release(), liberer_attente);
      });
  return TRUE;
}

// --- Navigation ----------------------------------------------------------------------------

// Les cadres vides ou locaux créés par la page elle-même (impression) restent permis ; toute
// autre adresse passe par la commande ouvrir_url_externe, jamais par la vue.
bool navigation_permise(const char* uri) {
  // blob: URLs are allowed only when created by the app origin. about:blank and about:srcdoc keep
  // page-generated frames working.
  return commence_par(uri, origine) || commence_par(uri, "blob:tolvex://app/") ||
         std::string_view(uri ? uri : "") == "about:blank" ||
         std::string_view(uri ? uri : "") == "about:srcdoc";
}

gboolean decider_navigation(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                            gpointer) {
  // New-window requests are always refused, so a target=_blank link opens nothing.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // Other decision types, such as responses, keep WebKit's default handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  if (navigation_permise(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)))) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

// --- Choix d'un dossier et fermeture retenue -------------------------------------------------

struct ChoixDossier {
  std::string titre;
  // Fulfilled exactly once by montrer_choix_dossier, with no folder when the user cancels or no
  // window exists.
  std::promise<std::optional<std::string>> promesse;
};
using ChoixPartage = std::shared_ptr<ChoixDossier>;

// Runs on the main context. The shared pointer keeps ChoixDossier alive even if choisir_dossier
// has already stopped waiting.
gboolean montrer_choix_dossier(gpointer donnees) {
  auto& choix = **static_cast<ChoixPartage*>(donnees);
  std::optional<std::string> dossier;
  // With no window open, the promise is still fulfilled, with no folder, so the waiter never
  // hangs.
  if (fenetre_ouverte != nullptr) {
    GtkWidget* dialogue = gtk_file_chooser_dialog_new(
        choix.titre.c_str(), GTK_WINDOW(fenetre_ouverte->fenetre), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER,
        "_Annuler", GTK_RESPONSE_CANCEL, "_Choisir", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_file_chooser_set_create_folders(GTK_FILE_CHOOSER(dialogue), TRUE);
    // gtk_dialog_run nests a main loop, so replies to the page and other idle sources keep running
    // while the dialog is open.
    if (gtk_dialog_run(GTK_DIALOG(dialogue)) == GTK_RESPONSE_ACCEPT) {
      const TexteGlib nom(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialogue)));
      if (nom) dossier = std::string(nom.get());
    }
    gtk_widget_destroy(dialogue);
  }
  choix.promesse.set_value(std::move(dossier));
  return G_SOURCE_REMOVE;
}

// Première demande de fermeture retenue : la page est prévenue et la fenêtre reste ouverte.
gboolean demande_fermeture(GtkWidget*, GdkEvent*, gpointer donnees) {
  auto& fenetre = *static_cast<Fenetre*>(donnees);
  // Returning FALSE lets GTK destroy the window, either when closing is not held or on the second
  // request since the last arming.
  if (!fermeture_retenue || fermeture_annoncee.exchange(true)) return FALSE;
  webkit_web_view_evaluate_javascript(fenetre.vue, script_fermeture, -1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
  // TRUE stops the delete-event, so the window stays open until the page acts.
  return TRUE;
}

void fenetre_detruite(GtkWidget*, gpointer) {
  // Cleared on destroy, so later calls to choisir_dossier or fermer_fenetre find no window.
  fenetre_ouverte = nullptr;
}

// --- Essai de la fenêtre -------------------------------------------------------------------

void terminer_essai(Fenetre& fenetre, std::expected<std::string, std::string> resultat) {
  // The callback runs before the window is destroyed; destroying the window ends gtk_main through
  // the destroy signal.
  fenetre.essai->resultat(std::move(resultat));
  gtk_widget_destroy(fenetre.fenetre);
}

void capture_prete(GObject* source, GAsyncResult* res, gpointer donnees) {
  auto& fenetre = *static_cast<Fenetre*>(donnees);
  auto& resultat = fenetre.resultat_essai;
  GError* erreur = nullptr;
  cairo_surface_t* image = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), res, &erreur);
  if (image == nullptr) {
    // A failed snapshot replaces the script's result with the capture error.
    resultat = std::unexpected(std::string("Capture impossible : ") + erreur->message);
    g_error_free(erreur);
  } else {
    // When the PNG is written, the script's result is kept unchanged.
    if (cairo_surface_write_to_png(image, fenetre.essai->capture.c_str()) != CAIRO_STATUS_SUCCESS) {
      resultat = std::unexpected("Écriture de la capture impossible");
    }
    cairo_surface_destroy(image);
  }
  terminer_essai(fenetre, std::move(resultat));
}

void script_termine(GObject* source, GAsyncResult* res, gpointer donnees) {
  auto& fenetre = *static_cast<Fenetre*>(donnees);
  GError* erreur = nullptr;
  JSCValue* valeur =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), res, &erreur);
  auto& resultat = fenetre.resultat_essai;
  if (valeur == nullptr) {
    resultat = std::unexpected(std::string(erreur->message));
    g_error_free(erreur);
  } else {
    // Strings pass through as they are, and other values are serialized to JSON; a null text from
    // serialization gives "undefined".
    const TexteGlib texte(jsc_value_is_string(valeur) ? jsc_value_to_string(valeur)
                                                      : jsc_value_to_json(valeur, 0));
    resultat = std::string(texte ? texte.get() : "undefined");
    g_object_unref(valeur);
  }
  // The snapshot is taken even after a script error, so every test run goes through the capture
  // step.
  webkit_web_view_get_snapshot(fenetre.vue, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
                               nullptr, capture_prete, &fenetre);
}

void chargement_change(WebKitWebView* vue, WebKitLoadEvent evenement, gpointer donnees) {
  auto& fenetre = *static_cast<Fenetre*>(donnees);
  // Acts only in test mode, and only on the first finished load.
  if (evenement != WEBKIT_LOAD_FINISHED || fenetre.essai == nullptr || fenetre.chargee) return;
  fenetre.chargee = true;
  // The script is the body of an async function, and its completion goes to script_termine.
  webkit_web_view_call_async_javascript_function(vue, fenetre.essai->script.c_str(), -1, nullptr, nullptr,
                                                 nullptr, nullptr, script_termine, &fenetre);
}

gboolean chargement_echoue(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* erreur, gpointer donnees) {
  auto& fenetre = *static_cast<Fenetre*>(donnees);
  // A failure after the first load is not reported to the test. Returning FALSE keeps WebKit's
  // default handling.
  if (fenetre.essai != nullptr && !fenetre.chargee) {
    fenetre.chargee = true;
    terminer_essai(fenetre,
                   std::unexpected(std::string("Chargement impossible de ") + uri + " : " + erreur->message));
  }
  return FALSE;
}

// Le processus web a planté (ou a été tué faute de mémoire) : la fenêtre resterait vide alors
// que l'hôte et son serveur Wi-Fi vivent encore. La page est rechargée, ses données sont dans
// IndexedDB.
void processus_web_termine(WebKitWebView* vue, WebKitWebProcessTerminationReason, gpointer) {
  // The reload fetches the page again through the scheme handler; nothing in memory is carried
  // over from the dead process.
  webkit_web_view_reload(vue);
}

// Une copie suivante du même profil demande la fenêtre : elle passe au premier plan, puis la
// réponse part. Une boucle bloquée ne répond pas, et la copie suivante le dit.
gboolean montrer_pour_copie_suivante(gint ecoute, GIOCondition, gpointer donnees) {
  // Each wakeup handles every pending request until accepter_demande returns a negative value.
  for (int demande = accepter_demande(ecoute); demande >= 0; demande = accepter_demande(ecoute)) {
    // The window is presented before the reply, so a reply means the window was raised.
    gtk_window_present(GTK_WINDOW(donnees));
    repondre_demande(demande);
  }
  return G_SOURCE_CONTINUE;
}

// --- Construction ----------------------------------------------------------------------------

void poser_icone(GtkWindow* fenetre) {
  const Actif* actif = trouver_actif(logo_fenetre);
  // A missing or unreadable logo leaves the default icon.
  if (actif == nullptr) return;
  const auto octets = decompresser(*actif);
  if (!octets) return;
  GdkPixbufLoader* lecteur = gdk_pixbuf_loader_new();
  if (gdk_pixbuf_loader_write(lecteur, reinterpret_cast<const guchar*>(octets->data()), octets->size(),
                              nullptr) &&
      gdk_pixbuf_loader_close(lecteur, nullptr)) {
    gtk_window_set_icon(fenetre, gdk_pixbuf_loader_get_pixbuf(lecteur));
  }
  g_object_unref(lecteur);
}

// Contexte web à dossiers explicites : sans eux WebKit les déduit du nom de l'exécutable, et
// renommer le programme rendrait les données de l'utilisateur introuvables.
std::expected<WebKitWebContext*, std::string> creer_contexte(const ConfigurationFenetre& configuration,
                                                             Fenetre& fenetre) {
  // The profile folder comes from the application identifier, not the executable name.
  const auto profil = dossier_profil(configuration.identifiant_application);
  if (!profil) return std::unexpected(profil.error());
  const auto& base = *profil;
  // Web storage goes under vue-web and the cache under cache-web in the profile folder.
  WebKitWebsiteDataManager* gestion =
      webkit_website_data_manager_new("base-data-directory", (base / "vue-web").c_str(),
                                      "base-cache-directory", (base / "cache-web").c_str(), nullptr);
  WebKitWebContext* contexte = webkit_web_context_new_with_website_data_manager(gestion);
  g_object_unref(gestion);
  // The document-viewer model keeps caching to a minimum, since every page resource comes from the
  // embedded assets.
  webkit_web_context_set_cache_model(contexte, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // Marking the scheme secure lets pages under it count as a secure context for web APIs that
  // require one.
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(contexte),
                                                        schema);
  // The handler receives &fenetre, so the context must not serve requests after executer_fenetre
  // returns.
  webkit_web_context_register_uri_scheme(contexte, schema, servir_actif, &fenetre, nullptr);
  return contexte;
}

WebKitUserContentManager* creer_contenu_utilisateur(Fenetre& fenetre) {
  WebKitUserContentManager* contenu = webkit_user_content_manager_new();
  g_signal_connect(contenu, "script-message-with-reply-received::tolvex", G_CALLBACK(recevoir_message),
                   &fenetre);
  // Registering with reply is what makes postMessage in script_pont return a promise.
  webkit_user_content_manager_register_script_message_handler_with_reply(contenu, canal, nullptr);
  const std::string motif = std::string(origine) + "*";
  const char* autorises[] = {motif.c_str(), nullptr};
  // The bridge is injected at document start, in the top frame only, and only for URLs matching
  // origine followed by *.
  WebKitUserScript* script =
      webkit_user_script_new(script_pont, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, autorises, nullptr);
  webkit_user_content_manager_add_script(contenu, script);
  webkit_user_script_unref(script);
  return contenu;
}

// Zone de travail de l'écran principal (à défaut le premier), en pixels logiques comme la taille
// de la fenêtre.
std::optional<Dimensions> zone_travail_ecran() {
  // Returns nothing when there is no display or no monitor, and taille_initiale then decides
  // without a work area.
  GdkDisplay* affichage = gdk_display_get_default();
  if (affichage == nullptr) return std::nullopt;
  GdkMonitor* ecran = gdk_display_get_primary_monitor(affichage);
  if (ecran == nullptr && gdk_display_get_n_monitors(affichage) > 0) {
    ecran = gdk_display_get_monitor(affichage, 0);
  }
  if (ecran == nullptr) return std::nullopt;
  GdkRectangle zone{};
  gdk_monitor_get_workarea(ecran, &zone);
  return Dimensions{zone.width, zone.height};
}

}  // namespace

std::expected<void, std::string> executer_fenetre(const ConfigurationFenetre& configuration,
                                                  const TableCommandes& commandes,
                                                  const ProfilExclusif& profil, const EssaiFenetre* essai) {
  // Fails when no display can be opened, before anything else is created.
  if (!gtk_init_check(nullptr, nullptr)) {
    return std::unexpected("affichage graphique indisponible (DISPLAY ou WAYLAND_DISPLAY)");
  }
  Fenetre fenetre(configuration, essai, commandes);
  const auto contexte = creer_contexte(configuration, fenetre);
  if (!contexte) return std::unexpected(contexte.error());
  WebKitUserContentManager* contenu = creer_contenu_utilisateur(fenetre);

  // The view holds its own references to the context and the content manager, so the local
  // references are dropped right after.
  fenetre.vue = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", *contexte, "user-content-manager", contenu, nullptr));
  g_object_unref(contenu);
  g_object_unref(*contexte);
  // decider_navigation needs no window state, so it receives no user data.
  g_signal_connect(fenetre.vue, "decide-policy", G_CALLBACK(decider_navigation), nullptr);
  g_signal_connect(fenetre.vue, "load-changed", G_CALLBACK(chargement_change), &fenetre);
  g_signal_connect(fenetre.vue, "load-failed", G_CALLBACK(chargement_echoue), &fenetre);
  g_signal_connect(fenetre.vue, "web-process-terminated", G_CALLBACK(processus_web_termine), nullptr);

  const std::string etiquette(configuration.etiquette);
  const std::string titre(configuration.titre);
  fenetre.fenetre = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* fen = GTK_WINDOW(fenetre.fenetre);
  gtk_widget_set_name(fenetre.fenetre, etiquette.c_str());
  gtk_window_set_role(fen, etiquette.c_str());
  gtk_window_set_title(fen, titre.c_str());
  // The work area and the estimated frame let the initial size fit the screen, leaving room for a
  // title bar.
  const Dimensions taille = taille_initiale({configuration.largeur, configuration.hauteur},
                                            {configuration.largeur_min, configuration.hauteur_min},
                                            zone_travail_ecran(), cadre_estime);
  gtk_window_set_default_size(fen, taille.largeur, taille.hauteur);
  GdkGeometry limites{};
  limites.min_width = configuration.largeur_min;
  limites.min_height = configuration.hauteur_min;
  gtk_window_set_geometry_hints(fen, nullptr, &limites, GDK_HINT_MIN_SIZE);
  poser_icone(fen);
  gtk_container_add(GTK_CONTAINER(fenetre.fenetre), GTK_WIDGET(fenetre.vue));
  // Both handlers run on destroy, so fenetre_ouverte is cleared and the loop quits whoever closes
  // the window.
  g_signal_connect(fenetre.fenetre, "destroy", G_CALLBACK(fenetre_detruite), nullptr);
  g_signal_connect(fenetre.fenetre, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect(fenetre.fenetre, "delete-event", G_CALLBACK(demande_fermeture), &fenetre);
  // Set before the loop starts, so choisir_dossier and fermer_fenetre can reach the window.
  fenetre_ouverte = &fenetre;
  // Reset so that a later run does not see the end of an earlier loop.
  boucle_terminee = false;

  const std::string page = std::string(origine) + std::string(configuration.page);
  webkit_web_view_load_uri(fenetre.vue, page.c_str());
  gtk_widget_show_all(fenetre.fenetre);
  // A negative descriptor means no listener; the window still runs without one.
  const int ecoute = ecoute_copies_suivantes(profil);
  const guint source = ecoute < 0 ? 0 : g_unix_fd_add(ecoute, G_IO_IN, montrer_pour_copie_suivante, fen);
  gtk_main();
  // Set once gtk_main returns, so a waiting choisir_dossier gives up with an error.
  boucle_terminee = true;
  // The listener source is removed before fenetre goes out of scope.
  if (source != 0) g_source_remove(source);
  // Closing the window is a normal end, not an error.
  return {};
}

std::expected<std::optional<std::string>, std::string> choisir_dossier(const std::string& titre) {
  // Shared with the main-context callback, so whichever finishes last frees it.
  auto choix = std::make_shared<ChoixDossier>();
  choix->titre = titre;
  auto futur = choix->promesse.get_future();
  // La boîte ne vit que sur le fil de la fenêtre ; ce fil-ci attend sa réponse.
  g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, montrer_choix_dossier, new ChoixPartage(choix),
                             [](gpointer p) { delete static_cast<ChoixPartage*>(p); });
  // Waits in 100 ms steps rather than indefinitely, so the call fails with an error if the window
  // loop ends before answering.
  while (futur.wait_for(std::chrono::milliseconds(100)) == std::future_status::timeout) {
    if (boucle_terminee) return std::unexpected("Fenêtre fermée pendant le choix du dossier");
  }
  return futur.get();
}

// Arming or disarming also clears the announced flag.
void retenir_fermeture(bool retenir) {
  fermeture_retenue = retenir;
  fermeture_annoncee = false;
}

void fermer_fenetre() {
  // Dispatched to the default main context, so the destroy runs there; with no window left it does
  // nothing.
  g_main_context_invoke(
      nullptr,
      [](gpointer) -> gboolean {
        if (fenetre_ouverte != nullptr) gtk_widget_destroy(fenetre_ouverte->fenetre);
        return G_SOURCE_REMOVE;
      },
      nullptr);
}

void afficher_avertissement(const std::string& titre, const std::string& texte) {
  // GTK is initialized here because this can run before any window exists; without a display the
  // call does nothing.
  if (!gtk_init_check(nullptr, nullptr)) return;
  GtkWidget* dialogue = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                               GTK_BUTTONS_CLOSE, "%s", texte.c_str());
  gtk_window_set_title(GTK_WINDOW(dialogue), titre.c_str());
  // Blocks in a nested loop until the user closes the dialog.
  gtk_dialog_run(GTK_DIALOG(dialogue));
  gtk_widget_destroy(dialogue);
}

}  // namespace tolvex::plateforme
