#!/usr/bin/env bash
# L'exécutable livré : sous-système graphique, icône et version, et aucune DLL à livrer à côté
# (seules celles du système sont importées).
set -euo pipefail
exe=$1
entetes=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q 'Subsystem[[:space:]]*00000002' <<<"$entetes" || { echo "sous-système graphique attendu"; exit 1; }
systeme='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|shlwapi|ws2_32|bcrypt|msvcrt|ucrtbase|api-ms-win-.*|comctl32|uuid|rpcrt4)\.dll$'
inattendues=$(grep 'DLL Name:' <<<"$entetes" | awk '{print tolower($3)}' | grep -Ev "$systeme" || true)
[ -z "$inattendues" ] || { echo "DLL à livrer à côté de l'exécutable : $inattendues"; exit 1; }
ressources=$(x86_64-w64-mingw32-windres -i "$exe" -O rc)
grep -q 'ICON' <<<"$ressources" || { echo "icône absente"; exit 1; }
grep -q '"ProductName", "TOLVEX Orsenne' <<<"$ressources" || { echo "ressource de version absente"; exit 1; }
grep -q 'PerMonitorV2' <<<"$ressources" || { echo "manifeste absent"; exit 1; }
echo "exécutable autonome : sous-système graphique, icône, version et manifeste présents"
