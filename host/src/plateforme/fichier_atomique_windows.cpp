/*
 * Writes `contenu` to a temporary file next to `chemin`, readable only by the current user,
 * flushes it, then moves it over `chemin` with write-through. The security descriptor is built
 * from the process token's user SID and is freed by `Descripteur` when the call returns. The move
 * is retried briefly on sharing or access errors, and the temporary file is deleted on any
 * failure.
 */
#include <windows.h>
// Après windows.h : types de sécurité.
#include <sddl.h>

#include <algorithm>
#include <array>
#include <memory>

#include "plateforme/aleatoire.hpp"
#include "plateforme/fichier_atomique.hpp"
#include "plateforme/texte_windows.hpp"

namespace tolvex::plateforme {

namespace {

std::unexpected<std::string> echec(DWORD code) {
  return std::unexpected(message_systeme(code));
}

// Descripteur « protégé, accès complet pour l'utilisateur courant seul » : l'équivalent du
// 0600 de Linux, sans hériter des droits plus larges du dossier.
struct Descripteur {
  PSECURITY_DESCRIPTOR sd = nullptr;
  ~Descripteur() {
    if (sd != nullptr) LocalFree(sd);
  }
};

// Reads the token's user SID and builds the SDDL text `D:P(A;;FA;;;<sid>)`, a protected DACL
// granting full file access to that SID alone. It then converts that text into a descriptor, which
// `d` owns and its destructor frees.
std::expected<void, DWORD> descripteur_utilisateur(Descripteur& d) {
  HANDLE jeton = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &jeton)) return std::unexpected(GetLastError());
  DWORD taille = 0;
  // This first call is expected to fail; it only reports in `taille` how large the buffer must be.
  GetTokenInformation(jeton, TokenUser, nullptr, 0, &taille);
  auto tampon = std::make_unique<unsigned char[]>(taille);
  const bool lu = GetTokenInformation(jeton, TokenUser, tampon.get(), taille, &taille) != FALSE;
  const DWORD erreur = lu ? ERROR_SUCCESS : GetLastError();
  CloseHandle(jeton);
  if (!lu) return std::unexpected(erreur);
  wchar_t* sid = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(tampon.get())->User.Sid, &sid)) {
    return std::unexpected(GetLastError());
  }
  const std::wstring sddl = std::wstring(L"D:P(A;;FA;;;") + sid + L")";
  LocalFree(sid);
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &d.sd, nullptr)) {
    return std::unexpected(GetLastError());
  }
  return {};
}

// Produces `.tmp-` followed by 16 lowercase hex digits, two per byte with the high nibble first;
// for example, byte 0xA7 becomes `a7`.
std::wstring suffixe_aleatoire() {
  std::array<unsigned char, 8> octets{};
  if (!octets_aleatoires(octets)) octets.fill(0);
  static constexpr wchar_t hexa[] = L"0123456789abcdef";
  std::wstring s = L".tmp-";
  for (const unsigned char o : octets) {
    s += hexa[o >> 4];
    s += hexa[o & 0x0F];
  }
  return s;
}

}  // namespace

std::expected<void, std::string> ecrire_fichier_atomique(const std::filesystem::path& chemin,
                                                         std::string_view contenu) {
  std::error_code ec;
  std::filesystem::create_directories(chemin.parent_path(), ec);
  if (ec) return std::unexpected(ec.message());

  Descripteur descripteur;
  if (auto d = descripteur_utilisateur(descripteur); !d) return echec(d.error());
  // `FALSE` keeps the handle from being inherited by child processes.
  SECURITY_ATTRIBUTES securite{sizeof(SECURITY_ATTRIBUTES), descripteur.sd, FALSE};

  // CREATE_NEW : jamais d'écriture dans un fichier temporaire préexistant du même nom.
  const std::wstring temporaire = chemin.wstring() + suffixe_aleatoire();
  // Share mode 0 keeps any other open of the temporary file out while it is being written.
  const HANDLE f = CreateFileW(temporaire.c_str(), GENERIC_WRITE, 0, &securite, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return echec(GetLastError());

  auto retirer = [&](DWORD code) {
    DeleteFileW(temporaire.c_str());
    return echec(code);
  };
  auto abandonner = [&](DWORD code) {
    CloseHandle(f);
    return retirer(code);
  };
  while (!contenu.empty()) {
    // `WriteFile` takes a `DWORD` length, so writes go in chunks of at most 2^30 bytes; 2.5 GiB
    // goes as 1 GiB, 1 GiB, then 0.5 GiB.
    const DWORD morceau = static_cast<DWORD>(std::min<std::size_t>(contenu.size(), 1u << 30));
    DWORD ecrits = 0;
    if (!WriteFile(f, contenu.data(), morceau, &ecrits, nullptr)) return abandonner(GetLastError());
    // A call that succeeds but writes nothing would never shrink `contenu`, so it is treated as a
    // failure.
    if (ecrits == 0) return abandonner(ERROR_WRITE_FAULT);
    contenu.remove_prefix(ecrits);
  }
  if (!FlushFileBuffers(f)) return abandonner(GetLastError());
  // The handle must be closed before `MoveFileExW`, since share mode 0 would otherwise block the
  // move.
  if (!CloseHandle(f)) return retirer(GetLastError());
  // Le renommage n'est rendu qu'une fois inscrit sur le disque. Un antivirus ou un indexeur
  // qui lit l'ancien fichier le rend brièvement irremplaçable : quelques nouveaux essais.
  for (int essai = 0;; ++essai) {
    if (MoveFileExW(temporaire.c_str(), chemin.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return {};
    }
    const DWORD erreur = GetLastError();
    // Attempts run with `essai` from 0 to 10, giving 11 tries and at most 10 pauses of 20 ms. Any
    // other error fails at once.
    if (essai == 10 || (erreur != ERROR_SHARING_VIOLATION && erreur != ERROR_ACCESS_DENIED))
      return retirer(erreur);
    Sleep(20);
  }
}

}  // namespace tolvex::plateforme
