/*
 * Provides the Windows side of the test helpers: environment reads and writes through the wide C
 * runtime with UTF-8 conversion, a file-rights check on the DACL, and children started by
 * CreateProcessW. Each child gets a quoted command line, a copied environment block and inherited
 * file handles. reserve_a_l_utilisateur first creates a marker file with a known protected
 * descriptor in a fresh temporary folder. It inspects the real file only when that marker kept its
 * protection.
 */
#include <windows.h>
// Après windows.h : sécurité des fichiers.
#include <aclapi.h>
#include <sddl.h>

#include <cstdlib>
#include <memory>

#include "environnement_essai.hpp"
#include "plateforme/texte_windows.hpp"

using tolvex::plateforme::vers_large;
using tolvex::plateforme::vers_utf8;

namespace essai {

std::optional<std::string> lire_variable(const std::string& nom) {
  // Name and value cross the wide API through vers_large and vers_utf8, so UTF-8 text survives the
  // round trip.
  if (const wchar_t* v = _wgetenv(vers_large(nom).c_str())) return vers_utf8(v);
  return std::nullopt;
}

void changer_variable(const std::string& nom, const std::optional<std::string>& valeur) {
  // _wputenv_s met à jour l'environnement de la bibliothèque C et celui du processus ; une
  // valeur vide retire la variable.
  _wputenv_s(vers_large(nom).c_str(), valeur ? vers_large(*valeur).c_str() : L"");
}

Variables::Liste variables_profil(const std::filesystem::path& base) {
  // Only USERPROFILE is set; the wide path is turned into UTF-8 for the guard.
  return {{"USERPROFILE", vers_utf8(base.wstring())}};
}

Variables::Liste variables_donnees_locales(const std::optional<std::filesystem::path>& dossier) {
  if (dossier) return {{"LOCALAPPDATA", vers_utf8(dossier->wstring())}};
  return {{"LOCALAPPDATA", std::nullopt}};
}

std::size_t taille_pile_du_fil() {
  ULONG_PTR bas = 0;
  ULONG_PTR haut = 0;
  GetCurrentThreadStackLimits(&bas, &haut);
  // The two limits bound the reserved stack, so their difference is its whole size.
  return static_cast<std::size_t>(haut - bas);
}

namespace {

// Gives true only when every check holds: the DACL is protected from inheritance, it holds exactly
// one entry, and that entry allows at least FILE_ALL_ACCESS. Its SID must also equal the current
// process user's SID. Any failed call gives false.
bool seul_l_utilisateur(const std::filesystem::path& fichier) {
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (GetNamedSecurityInfoW(fichier.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                            &dacl, nullptr, &sd) != ERROR_SUCCESS) {
    return false;
  }
  // dacl points inside sd, so the descriptor is freed with LocalFree only when the function
  // returns.
  const std::unique_ptr<void, decltype(&LocalFree)> liberer(sd, &LocalFree);
  SECURITY_DESCRIPTOR_CONTROL controle = 0;
  DWORD revision = 0;
  if (dacl == nullptr || !GetSecurityDescriptorControl(sd, &controle, &revision) ||
      (controle & SE_DACL_PROTECTED) == 0 || dacl->AceCount != 1) {
    return false;
  }
  void* ace = nullptr;
  if (!GetAce(dacl, 0, &ace)) return false;
  const auto* autorise = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
  if (autorise->Header.AceType != ACCESS_ALLOWED_ACE_TYPE ||
      (autorise->Mask & FILE_ALL_ACCESS) != FILE_ALL_ACCESS) {
    return false;
  }
  HANDLE jeton = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &jeton)) return false;
  DWORD taille = 0;
  // This first call with no buffer only reports the needed size in taille.
  GetTokenInformation(jeton, TokenUser, nullptr, 0, &taille);
  auto utilisateur = std::make_unique<unsigned char[]>(taille);
  const bool lu = GetTokenInformation(jeton, TokenUser, utilisateur.get(), taille, &taille) != FALSE;
  CloseHandle(jeton);
  // SidStart is the first word of the SID stored inline in the ACE, so its address is the SID
  // itself.
  return lu && EqualSid(const_cast<DWORD*>(&autorise->SidStart),
                        reinterpret_cast<TOKEN_USER*>(utilisateur.get())->User.Sid);
}

}  // namespace

std::optional<bool> reserve_a_l_utilisateur(const std::filesystem::path& fichier) {
  // Témoin : un fichier créé avec un descripteur protégé connu. S'il ne le garde pas, le système
  // de fichiers ne conserve pas les droits et la vérification n'a pas de sens.
  // Hors du dossier essayé, que le témoin ne doit pas encombrer.
  const DossierTemporaire dossier;
  const auto temoin = dossier.chemin() / L"temoin-droits";
  PSECURITY_DESCRIPTOR sd = nullptr;
  // In SDDL this is a protected DACL with one allow entry granting full file access to the owner
  // rights principal.
  ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;OW)", SDDL_REVISION_1, &sd, nullptr);
  SECURITY_ATTRIBUTES securite{sizeof(SECURITY_ATTRIBUTES), sd, FALSE};
  // The handle is only needed to create the file with that descriptor, so it is closed at once.
  const HANDLE h = CreateFileW(temoin.c_str(), GENERIC_WRITE, 0, &securite, CREATE_ALWAYS, 0, nullptr);
  if (sd != nullptr) LocalFree(sd);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR lu = nullptr;
  SECURITY_DESCRIPTOR_CONTROL controle = 0;
  DWORD revision = 0;
  // The file system counts as keeping rights only if the descriptor read back still carries
  // SE_DACL_PROTECTED.
  const bool garde = GetNamedSecurityInfoW(temoin.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                           nullptr, &dacl, nullptr, &lu) == ERROR_SUCCESS &&
                     GetSecurityDescriptorControl(lu, &controle, &revision) &&
                     (controle & SE_DACL_PROTECTED) != 0;
  if (lu != nullptr) LocalFree(lu);
  // The marker is deleted before the real file is checked; the temporary folder goes with its
  // destructor.
  DeleteFileW(temoin.c_str());
  if (!garde) return std::nullopt;
  return seul_l_utilisateur(fichier);
}

namespace {

// Argument de ligne de commande selon les règles de CommandLineToArgvW.
std::wstring citer(const std::wstring& argument) {
  // Wraps the argument in quotes so spaces stay inside one argument; barres counts pending
  // backslashes.
  std::wstring r = L"\"";
  std::size_t barres = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++barres;
      continue;
    }
    // Backslashes are literal unless a quote follows; then each is doubled and one more escapes
    // the quote. Example: the input a, backslash, quote, b gives quote, a, three backslashes,
    // quote, b, quote.
    r.append(c == L'"' ? barres * 2 + 1 : barres, L'\\');
    barres = 0;
    r += c;
  }
  r.append(barres * 2, L'\\');
  return r + L"\"";
}

HANDLE ouvrir(const std::filesystem::path& chemin, bool ecriture) {
  // The handles are inheritable so the child, created with inheritance on, receives them as its
  // standard streams.
  SECURITY_ATTRIBUTES heritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  // Output is always created fresh, while input must already exist; reading is shared.
  return CreateFileW(chemin.c_str(), ecriture ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ, &heritable,
                     ecriture ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::optional<int> executer_programme(const std::filesystem::path& programme,
                                      const std::vector<std::string>& arguments,
                                      const std::filesystem::path& entree,
                                      const std::filesystem::path& sortie,
                                      const std::filesystem::path& donnees) {
  // The program path is quoted too, as the first argument of the line.
  std::wstring ligne = citer(programme.wstring());
  for (const auto& a : arguments) ligne += L" " + citer(vers_large(a));

  // Environnement du processus, LOCALAPPDATA remplacée.
  std::wstring bloc;
  wchar_t* courant = GetEnvironmentStringsW();
  // The block is a run of NUL-ended strings closed by an empty one. Each string is copied except
  // LOCALAPPDATA, compared without case over its 13 characters.
  for (const wchar_t* v = courant; *v != L'\0'; v += wcslen(v) + 1) {
    if (_wcsnicmp(v, L"LOCALAPPDATA=", 13) != 0) bloc.append(v).push_back(L'\0');
  }
  FreeEnvironmentStringsW(courant);
  // The new LOCALAPPDATA is appended, and a second NUL closes the block.
  bloc.append(L"LOCALAPPDATA=" + donnees.wstring()).push_back(L'\0');
  bloc.push_back(L'\0');

  const HANDLE in = ouvrir(entree, false);
  const HANDLE out = ouvrir(sortie, true);
  STARTUPINFOW demarrage{};
  demarrage.cb = sizeof demarrage;
  demarrage.dwFlags = STARTF_USESTDHANDLES;
  demarrage.hStdInput = in;
  demarrage.hStdOutput = out;
  demarrage.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION processus{};
  // CREATE_UNICODE_ENVIRONMENT matches the wide block. The application name is null, so the
  // program comes from the command line, which CreateProcessW may write to, hence the non-const
  // buffer.
  const bool lance = CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                    bloc.data(), nullptr, &demarrage, &processus) != FALSE;
  // The parent's copies are closed once the child holds its own, whether or not the start
  // succeeded.
  CloseHandle(in);
  CloseHandle(out);
  if (!lance) return std::nullopt;
  WaitForSingleObject(processus.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(processus.hProcess, &code);
  CloseHandle(processus.hThread);
  CloseHandle(processus.hProcess);
  // The DWORD exit code is cast to int, so codes above INT_MAX come out negative.
  return static_cast<int>(code);
}

}  // namespace essai
