// Gestionnaire COM d'une seule méthode Invoke qui appelle une fonction C++ : la forme de tous
// les gestionnaires que WebView2 attend (fin de création, événements).
#pragma once

#include <atomic>
#include <functional>

#include "plateforme/webview2_windows.hpp"

namespace tolvex::webview2 {

// Objet COM d'une seule méthode Invoke, qui appelle une fonction C++. Compté par références :
// le moteur le garde tant qu'il en a besoin.
template <typename A, typename B>
class Rappel {
 public:
  using Table = TableGestionnaire<A, B>;
  using Objet = Interface<Table>;

  static Objet* creer(const GUID& iid, std::function<HRESULT(A, B)> fonction) {
    return &(new Rappel(iid, std::move(fonction)))->objet_;
  }
  static void liberer(Objet* objet) { table_.inconnu.Release(objet); }

 private:
  Rappel(const GUID& iid, std::function<HRESULT(A, B)> fonction)
      : iid_(iid), fonction_(std::move(fonction)) {}
  // objet_ est le premier membre : le pointeur vers l'objet COM est celui du Rappel.
  static Rappel* de(Objet* objet) { return reinterpret_cast<Rappel*>(objet); }

  static HRESULT STDMETHODCALLTYPE demander(Objet* objet, REFIID iid, void** sortie) {
    if (sortie == nullptr) return E_POINTER;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, de(objet)->iid_)) {
      *sortie = nullptr;
      return E_NOINTERFACE;
    }
    ajouter(objet);
    *sortie = objet;
    return S_OK;
  }
  static ULONG STDMETHODCALLTYPE ajouter(Objet* objet) { return ++de(objet)->references_; }
  static ULONG STDMETHODCALLTYPE retirer(Objet* objet) {
    const ULONG reste = --de(objet)->references_;
    if (reste == 0) delete de(objet);
    return reste;
  }
  static HRESULT STDMETHODCALLTYPE appeler(Objet* objet, A a, B b) { return de(objet)->fonction_(a, b); }

  static constexpr Table table_{{demander, ajouter, retirer}, appeler};

  Objet objet_{&table_};
  std::atomic<ULONG> references_{1};
  const GUID& iid_;
  std::function<HRESULT(A, B)> fonction_;
};

}  // namespace tolvex::webview2
