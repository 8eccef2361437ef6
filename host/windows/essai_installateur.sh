#!/usr/bin/env bash
# L'installateur sous Wine : installation silencieuse par utilisateur (exécutable, désinstallateur,
# entrée du menu Démarrer, inscription dans « Applications »), puis désinstallation silencieuse
# qui retire tout cela. Le préfixe et le serveur Wine sont ceux de scripts/test-windows.
set -euo pipefail
installateur=$1
variable() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
programmes_win="$(variable LOCALAPPDATA)\\Programs\\TOLVEX Orsenne"
programmes=$(winepath -u "$programmes_win" 2>/dev/null)
menu="$(winepath -u "$(variable APPDATA)" 2>/dev/null)/Microsoft/Windows/Start Menu/Programs/TOLVEX Orsenne.lnk"
cle='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\com.tolvex.orsenne'

wine "$installateur" /S
for f in "$programmes/tolvex-orsenne.exe" "$programmes/desinstaller.exe" "$menu"; do
  [ -f "$f" ] || { echo "absent après l'installation : $f"; exit 1; }
done
wine reg query "$cle" /v DisplayName >/dev/null 2>&1 || { echo "inscription absente : $cle"; exit 1; }

# Le désinstallateur se relance depuis le dossier temporaire pour pouvoir s'effacer : on attend
# que les fichiers disparaissent.
wine "$programmes_win\\desinstaller.exe" /S
for _ in $(seq 60); do
  [ -e "$programmes/tolvex-orsenne.exe" ] || [ -e "$programmes/desinstaller.exe" ] || break
  sleep 0.5
done
for f in "$programmes/tolvex-orsenne.exe" "$programmes/desinstaller.exe" "$menu" "$programmes"; do
  [ ! -e "$f" ] || { echo "reste après la désinstallation : $f"; exit 1; }
done
if wine reg query "$cle" >/dev/null 2>&1; then
  echo "inscription restée : $cle"
  exit 1
fi
echo "installation puis désinstallation silencieuses : réussies"
