// Déclarations COM de la partie de WebView2 dont la fenêtre se sert, écrites ici faute de SDK.
// Chaque interface est un pointeur vers sa table de fonctions ; les emplacements que la fenêtre
// n'appelle pas restent réservés (un emplacement oublié décalerait en silence tous les suivants)
// et le rang de chaque emplacement utilisé est vérifié par un static_assert sur son décalage,
// contre le rang de la méthode dans l'IDL publiée de WebView2.
#pragma once

#include <objidl.h>
#include <windows.h>

#include <cstddef>

namespace tolvex::webview2 {

// Gets the 64-bit registration token that each add_ method writes. It is only passed by pointer.
struct Jeton {
  __int64 valeur;
};

// Filtre des ressources interceptées : toutes (documents, scripts, images…).
inline constexpr int contexte_tout = 0;

// Méthodes d'IUnknown, en tête de chaque table.
template <typename Objet>
struct TableInconnu {
  // Every slot takes the object itself as its first argument, in place of the implicit this of a
  // C++ COM interface.
  HRESULT(STDMETHODCALLTYPE* QueryInterface)(Objet*, REFIID, void**);
  ULONG(STDMETHODCALLTYPE* AddRef)(Objet*);
  ULONG(STDMETHODCALLTYPE* Release)(Objet*);
};

// A COM object seen from C: its only field is the pointer to its function table, so an Interface
// pointer can be passed wherever the engine expects the interface pointer. Calls take the form
// p->table->Methode(p, ...).
template <typename Table>
struct Interface {
  const Table* table;
};

// The tables are declared ahead so the aliases and handler signatures can name interfaces whose
// layout is given further down.
struct TableEnvironnement;
struct TableControleur;
struct TableVue;
struct TableReglages;
struct TableRequete;
struct TableArgsRessource;
struct TableArgsMessage;
struct TableArgsNavigation;
struct TableArgsFenetre;
struct TableArgsEchec;
struct TableReponse;
using Environnement = Interface<TableEnvironnement>;
using Controleur = Interface<TableControleur>;
using Vue = Interface<TableVue>;
using Reglages = Interface<TableReglages>;
using Requete = Interface<TableRequete>;
using ArgsRessource = Interface<TableArgsRessource>;
using ArgsMessage = Interface<TableArgsMessage>;
using ArgsNavigation = Interface<TableArgsNavigation>;
using ArgsFenetre = Interface<TableArgsFenetre>;
using ArgsEchec = Interface<TableArgsEchec>;
using Reponse = Interface<TableReponse>;

// Gestionnaires implémentés par la fenêtre : IUnknown puis une seule méthode, Invoke.
template <typename A, typename B>
struct TableGestionnaire {
  // The table refers to itself: the IUnknown slots and Invoke all receive the handler interface.
  TableInconnu<Interface<TableGestionnaire>> inconnu;
  // A and B are the two Invoke parameters. A completion handler gets an HRESULT and the created
  // object or script identifier. An event handler gets the sending Vue and the event arguments.
  HRESULT(STDMETHODCALLTYPE* Invoke)(Interface<TableGestionnaire>*, A, B);
};
using TableEnvironnementCree = TableGestionnaire<HRESULT, Environnement*>;
using TableControleurCree = TableGestionnaire<HRESULT, Controleur*>;
using TableScriptAjoute = TableGestionnaire<HRESULT, LPCWSTR>;
using TableRessourceDemandee = TableGestionnaire<Vue*, ArgsRessource*>;
using TableMessageRecu = TableGestionnaire<Vue*, ArgsMessage*>;
using TableNavigationCommence = TableGestionnaire<Vue*, ArgsNavigation*>;
using TableFenetreDemandee = TableGestionnaire<Vue*, ArgsFenetre*>;
using TableProcessusEchoue = TableGestionnaire<Vue*, ArgsEchec*>;

// Identifiants des interfaces de gestionnaire (le moteur peut les demander par QueryInterface).
inline constexpr GUID iid_environnement_cree = {
    0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
// Each identifier must match the table its handler exposes, since answering QueryInterface with
// the wrong one would give the engine a table of a different shape.
inline constexpr GUID iid_controleur_cree = {
    0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
inline constexpr GUID iid_script_ajoute = {
    0xb99369f3, 0x9b11, 0x47b5, {0xbc, 0x6f, 0x8e, 0x78, 0x95, 0xfc, 0xea, 0x17}};
inline constexpr GUID iid_ressource_demandee = {
    0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};
inline constexpr GUID iid_message_recu = {
    0x57213f19, 0x00e6, 0x49fa, {0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2}};
inline constexpr GUID iid_navigation_commence = {
    0x9adbe429, 0xf36d, 0x432b, {0x9d, 0xdc, 0xf8, 0x88, 0x1f, 0xbd, 0x76, 0xe3}};
inline constexpr GUID iid_fenetre_demandee = {
    0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}};
inline constexpr GUID iid_processus_echoue = {
    0x79e0aea4, 0x990b, 0x42d9, {0xaa, 0x1d, 0x0f, 0xcc, 0x2e, 0x5b, 0xc7, 0xf1}};

// COREWEBVIEW2_PROCESS_FAILED_KIND : les genres d'échec que la fenêtre traite.
inline constexpr int echec_navigateur = 0;  // BROWSER_PROCESS_EXITED : la vue est fermée
inline constexpr int echec_rendu = 1;       // RENDER_PROCESS_EXITED
inline constexpr int rendu_bloque = 2;      // RENDER_PROCESS_UNRESPONSIVE

using Gestionnaire = void*;  // emplacement d'un gestionnaire d'événement non utilisé
using Reserve = void*;       // emplacement d'une méthode non appelée

// Only leading slots need reserving: the real table's slots after the last declared member are
// simply absent, and nothing here indexes past it.
struct TableEnvironnement {
  TableInconnu<Environnement> inconnu;
  HRESULT(STDMETHODCALLTYPE* CreateCoreWebView2Controller)
  (Environnement*, HWND, Interface<TableControleurCree>*);
  HRESULT(STDMETHODCALLTYPE* CreateWebResourceResponse)
  (Environnement*, IStream*, int, LPCWSTR, LPCWSTR, Reponse**);
};

// A response is only created and passed to put_Response, so IUnknown is all it needs.
struct TableReponse {
  TableInconnu<Reponse> inconnu;
};

struct TableControleur {
  TableInconnu<Controleur> inconnu;
  Reserve get_IsVisible;
  HRESULT(STDMETHODCALLTYPE* put_IsVisible)(Controleur*, BOOL);
  Reserve get_Bounds;
  HRESULT(STDMETHODCALLTYPE* put_Bounds)(Controleur*, RECT);
  // Five reserved slots take ranks 7 to 11 and put MoveFocus at 12. Changing this count would move
  // every later slot, which the static_asserts catch.
  Reserve zoom[5];  // get/put_ZoomFactor, add/remove_ZoomFactorChanged, SetBoundsAndZoomFactor
  HRESULT(STDMETHODCALLTYPE* MoveFocus)(Controleur*, int);
  Reserve focus[8];  // add/remove de MoveFocusRequested, GotFocus, LostFocus, AcceleratorKeyPressed
  Reserve get_ParentWindow;
  Reserve put_ParentWindow;
  HRESULT(STDMETHODCALLTYPE* NotifyParentWindowPositionChanged)(Controleur*);
  HRESULT(STDMETHODCALLTYPE* Close)(Controleur*);
  HRESULT(STDMETHODCALLTYPE* get_CoreWebView2)(Controleur*, Vue**);
};

// Settings come in get/put pairs, so each used put sits right after its reserved get, at ranks 6,
// 10, 12 and 16.
struct TableReglages {
  TableInconnu<Reglages> inconnu;
  Reserve get_IsScriptEnabled;
  Reserve put_IsScriptEnabled;
  Reserve get_IsWebMessageEnabled;
  HRESULT(STDMETHODCALLTYPE* put_IsWebMessageEnabled)(Reglages*, BOOL);
  Reserve get_AreDefaultScriptDialogsEnabled;
  Reserve put_AreDefaultScriptDialogsEnabled;
  Reserve get_IsStatusBarEnabled;
  HRESULT(STDMETHODCALLTYPE* put_IsStatusBarEnabled)(Reglages*, BOOL);
  Reserve get_AreDevToolsEnabled;
  HRESULT(STDMETHODCALLTYPE* put_AreDevToolsEnabled)(Reglages*, BOOL);
  Reserve get_AreDefaultContextMenusEnabled;
  Reserve put_AreDefaultContextMenusEnabled;
  Reserve get_AreHostObjectsAllowed;
  HRESULT(STDMETHODCALLTYPE* put_AreHostObjectsAllowed)(Reglages*, BOOL);
};

struct TableRequete {
  TableInconnu<Requete> inconnu;
  // Both getters return a string allocated by the engine through the LPWSTR* out parameter.
  HRESULT(STDMETHODCALLTYPE* get_Uri)(Requete*, LPWSTR*);
  Reserve put_Uri;
  HRESULT(STDMETHODCALLTYPE* get_Method)(Requete*, LPWSTR*);
};

struct TableArgsRessource {
  TableInconnu<ArgsRessource> inconnu;
  HRESULT(STDMETHODCALLTYPE* get_Request)(ArgsRessource*, Requete**);
  Reserve get_Response;
  // put_Response is at rank 5, after get_Request (3) and the reserved get_Response (4).
  HRESULT(STDMETHODCALLTYPE* put_Response)(ArgsRessource*, Reponse*);
};

struct TableArgsMessage {
  TableInconnu<ArgsMessage> inconnu;
  HRESULT(STDMETHODCALLTYPE* get_Source)(ArgsMessage*, LPWSTR*);
  Reserve get_WebMessageAsJson;
  // TryGetWebMessageAsString is at rank 5 because get_WebMessageAsJson, which is never called,
  // still takes rank 4.
  HRESULT(STDMETHODCALLTYPE* TryGetWebMessageAsString)(ArgsMessage*, LPWSTR*);
};

struct TableArgsNavigation {
  TableInconnu<ArgsNavigation> inconnu;
  HRESULT(STDMETHODCALLTYPE* get_Uri)(ArgsNavigation*, LPWSTR*);
  Reserve get_IsUserInitiated;
  Reserve get_IsRedirected;
  Reserve get_RequestHeaders;
  Reserve get_Cancel;
  // Setting this to TRUE from a NavigationStarting handler refuses the navigation. Four reserved
  // getters put it at rank 8.
  HRESULT(STDMETHODCALLTYPE* put_Cancel)(ArgsNavigation*, BOOL);
};

struct TableArgsFenetre {
  TableInconnu<ArgsFenetre> inconnu;
  Reserve get_Uri;
  Reserve put_NewWindow;
  Reserve get_NewWindow;
  // Rank 6, after get_Uri, put_NewWindow and get_NewWindow at ranks 3 to 5.
  HRESULT(STDMETHODCALLTYPE* put_Handled)(ArgsFenetre*, BOOL);
};

struct TableArgsEchec {
  TableInconnu<ArgsEchec> inconnu;
  // Writes the failure kind, to be compared with echec_navigateur, echec_rendu and rendu_bloque.
  HRESULT(STDMETHODCALLTYPE* get_ProcessFailedKind)(ArgsEchec*, int*);
};

// The longest table, with used slots up to rank 57. The size of each reserved array follows from
// the asserted rank of the next slot. For example, chargement[8] fills ranks 9 to 16, between
// remove_NavigationStarting (8) and add_FrameNavigationStarting (17).
struct TableVue {
  TableInconnu<Vue> inconnu;
  HRESULT(STDMETHODCALLTYPE* get_Settings)(Vue*, Reglages**);
  Reserve get_Source;
  HRESULT(STDMETHODCALLTYPE* Navigate)(Vue*, LPCWSTR);
  Reserve NavigateToString;
  HRESULT(STDMETHODCALLTYPE* add_NavigationStarting)(Vue*, Interface<TableNavigationCommence>*, Jeton*);
  Reserve remove_NavigationStarting;
  Reserve chargement[8];  // add/remove de ContentLoading, SourceChanged, HistoryChanged, NavigationCompleted
  // Frame navigations use the same handler table as top-level ones, so one implementation can be
  // registered for both.
  HRESULT(STDMETHODCALLTYPE* add_FrameNavigationStarting)(Vue*, Interface<TableNavigationCommence>*, Jeton*);
  Reserve remove_FrameNavigationStarting;
  Reserve cadres_et_dialogues[6];  // add/remove de FrameNavigationCompleted, ScriptDialogOpening,
                                   // PermissionRequested
  HRESULT(STDMETHODCALLTYPE* add_ProcessFailed)(Vue*, Interface<TableProcessusEchoue>*, Jeton*);
  Reserve remove_ProcessFailed;
  HRESULT(STDMETHODCALLTYPE* AddScriptToExecuteOnDocumentCreated)
  (Vue*, LPCWSTR, Interface<TableScriptAjoute>*);
  Reserve scripts[3];  // RemoveScriptToExecuteOnDocumentCreated, ExecuteScript, CapturePreview
  HRESULT(STDMETHODCALLTYPE* Reload)(Vue*);
  Reserve PostWebMessageAsJson;
  HRESULT(STDMETHODCALLTYPE* PostWebMessageAsString)(Vue*, LPCWSTR);
  HRESULT(STDMETHODCALLTYPE* add_WebMessageReceived)(Vue*, Interface<TableMessageRecu>*, Jeton*);
  Reserve outils[9];  // remove_WebMessageReceived … Stop
  HRESULT(STDMETHODCALLTYPE* add_NewWindowRequested)(Vue*, Interface<TableFenetreDemandee>*, Jeton*);
  Reserve titre_objets_plein_ecran[10];  // remove_NewWindowRequested … get_ContainsFullScreenElement
  HRESULT(STDMETHODCALLTYPE* add_WebResourceRequested)(Vue*, Interface<TableRessourceDemandee>*, Jeton*);
  Reserve remove_WebResourceRequested;
  // contexte takes a resource filter such as contexte_tout. Only requests that pass an added
  // filter raise WebResourceRequested.
  HRESULT(STDMETHODCALLTYPE* AddWebResourceRequestedFilter)(Vue*, LPCWSTR, int contexte);
};

// Rang d'un emplacement (0 : QueryInterface).
#define TOLVEX_RANG(table, membre) (offsetof(table, membre) / sizeof(void*))
// Ranks are counted in pointer-sized slots, which holds because every member is a function
// pointer, a void* or an array of void*. On 64-bit, offset 24 gives rank 3.
static_assert(TOLVEX_RANG(TableEnvironnement, CreateCoreWebView2Controller) == 3);
static_assert(TOLVEX_RANG(TableEnvironnement, CreateWebResourceResponse) == 4);
static_assert(TOLVEX_RANG(TableControleur, put_IsVisible) == 4);
static_assert(TOLVEX_RANG(TableControleur, put_Bounds) == 6);
static_assert(TOLVEX_RANG(TableControleur, MoveFocus) == 12);
static_assert(TOLVEX_RANG(TableControleur, NotifyParentWindowPositionChanged) == 23);
static_assert(TOLVEX_RANG(TableControleur, Close) == 24);
static_assert(TOLVEX_RANG(TableControleur, get_CoreWebView2) == 25);
static_assert(TOLVEX_RANG(TableReglages, put_IsWebMessageEnabled) == 6);
static_assert(TOLVEX_RANG(TableReglages, put_IsStatusBarEnabled) == 10);
static_assert(TOLVEX_RANG(TableReglages, put_AreDevToolsEnabled) == 12);
static_assert(TOLVEX_RANG(TableReglages, put_AreHostObjectsAllowed) == 16);
static_assert(TOLVEX_RANG(TableRequete, get_Uri) == 3);
static_assert(TOLVEX_RANG(TableRequete, get_Method) == 5);
static_assert(TOLVEX_RANG(TableArgsRessource, get_Request) == 3);
static_assert(TOLVEX_RANG(TableArgsRessource, put_Response) == 5);
static_assert(TOLVEX_RANG(TableArgsMessage, get_Source) == 3);
static_assert(TOLVEX_RANG(TableArgsMessage, TryGetWebMessageAsString) == 5);
static_assert(TOLVEX_RANG(TableArgsNavigation, get_Uri) == 3);
static_assert(TOLVEX_RANG(TableArgsNavigation, put_Cancel) == 8);
static_assert(TOLVEX_RANG(TableArgsFenetre, put_Handled) == 6);
static_assert(TOLVEX_RANG(TableArgsEchec, get_ProcessFailedKind) == 3);
static_assert(TOLVEX_RANG(TableVue, get_Settings) == 3);
static_assert(TOLVEX_RANG(TableVue, Navigate) == 5);
static_assert(TOLVEX_RANG(TableVue, add_NavigationStarting) == 7);
static_assert(TOLVEX_RANG(TableVue, add_FrameNavigationStarting) == 17);
static_assert(TOLVEX_RANG(TableVue, add_ProcessFailed) == 25);
static_assert(TOLVEX_RANG(TableVue, AddScriptToExecuteOnDocumentCreated) == 27);
static_assert(TOLVEX_RANG(TableVue, Reload) == 31);
static_assert(TOLVEX_RANG(TableVue, PostWebMessageAsString) == 33);
static_assert(TOLVEX_RANG(TableVue, add_WebMessageReceived) == 34);
static_assert(TOLVEX_RANG(TableVue, add_NewWindowRequested) == 44);
static_assert(TOLVEX_RANG(TableVue, add_WebResourceRequested) == 55);
static_assert(TOLVEX_RANG(TableVue, AddWebResourceRequestedFilter) == 57);
// One handler table is enough, as every TableGestionnaire has the same layout: three IUnknown
// slots, then Invoke.
static_assert(TOLVEX_RANG(TableEnvironnementCree, Invoke) == 3);
#undef TOLVEX_RANG

}  // namespace tolvex::webview2
