/*
 * Fakes the Windows opener through HKEY_CLASSES_ROOT by pointing https links and a private file
 * type at a command, and mapping .pdf to that type. Each ValeurRegistre saves a key's default
 * string before overwriting it, then in its destructor writes the saved string back or deletes the
 * key it created. LanceurFactice points the command at lanceur_factice.exe beside the test
 * executable, which receives the trace path and the target. LanceurAbsent points it at an
 * executable that does not exist in an empty folder.
 */
#include <windows.h>

#include "environnement_essai.hpp"
#include "lanceur_factice.hpp"

namespace essai {

namespace {

// Valeur par défaut d'une clé de HKEY_CLASSES_ROOT, remplacée puis rendue telle qu'elle était.
class ValeurRegistre {
 public:
  ValeurRegistre(std::wstring cle, const std::wstring& valeur) : cle_(std::move(cle)) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, cle_.c_str(), 0, KEY_READ, &h) == ERROR_SUCCESS) {
      wchar_t tampon[2048];
      // The size is in bytes, as RegQueryValueExW expects, and on return it holds the byte count
      // read.
      DWORD taille = sizeof tampon;
      DWORD type = 0;
      if (RegQueryValueExW(h, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(tampon), &taille) ==
              ERROR_SUCCESS &&
          type == REG_SZ) {
        // The data read may or may not end with a terminator; going through c_str() cuts the
        // string at the first null, so a trailing one is dropped.
        ancienne_ = std::wstring(tampon, taille / sizeof(wchar_t)).c_str();
      }
      RegCloseKey(h);
      existait_ = true;
    }
    ecrire(valeur);
  }
  ~ValeurRegistre() {
    if (ancienne_) {
      ecrire(*ancienne_);
    } else if (!existait_) {
      RegDeleteTreeW(HKEY_CLASSES_ROOT, cle_.c_str());
    }
  }
  ValeurRegistre(const ValeurRegistre&) = delete;
  ValeurRegistre& operator=(const ValeurRegistre&) = delete;

 private:
  void ecrire(const std::wstring& valeur) const {
    RegSetKeyValueW(HKEY_CLASSES_ROOT, cle_.c_str(), nullptr, REG_SZ, valeur.c_str(),
                    static_cast<DWORD>((valeur.size() + 1) * sizeof(wchar_t)));
  }

  std::wstring cle_;
  std::optional<std::wstring> ancienne_;
  bool existait_ = false;
};

// Associe les adresses https et les fichiers .pdf à `commande` le temps d'un test.
struct Associations {
  explicit Associations(const std::wstring& commande)
      : https(L"https\\shell\\open\\command", commande),
        type(L"TolvexEssai.Fichier\\shell\\open\\command", commande),
        pdf(L".pdf", L"TolvexEssai.Fichier") {}
  ValeurRegistre https;
  ValeurRegistre type;
  ValeurRegistre pdf;
};

std::filesystem::path dossier_des_essais() {
  wchar_t chemin[MAX_PATH];
  GetModuleFileNameW(nullptr, chemin, MAX_PATH);
  return std::filesystem::path(chemin).parent_path();
}

}  // namespace

struct LanceurFactice::Etat {
  DossierTemporaire dossier;
  std::filesystem::path trace = dossier.chemin() / "arguments";
  // The trace path comes first because the helper program treats its first argument as the trace;
  // %1 becomes the address or file being opened.
  Associations associations{L"\"" + (dossier_des_essais() / "lanceur_factice.exe").wstring() + L"\" \"" +
                            trace.wstring() + L"\" \"%1\""};
};

LanceurFactice::LanceurFactice() : etat_(std::make_unique<Etat>()) {}
LanceurFactice::~LanceurFactice() = default;

std::optional<std::vector<std::string>> LanceurFactice::arguments() const {
  return lire_trace_lanceur(etat_->trace);
}

struct LanceurAbsent::Etat {
  DossierTemporaire vide;
  Associations associations{L"\"" + (vide.chemin() / "absent.exe").wstring() + L"\" \"%1\""};
};

LanceurAbsent::LanceurAbsent() : etat_(std::make_unique<Etat>()) {}
LanceurAbsent::~LanceurAbsent() = default;

}  // namespace essai
