#!/usr/bin/env bash
# Construit les cibles libFuzzer avec clang, lance chacune un temps borné (ou un nombre
# d'entrées) et écrit un rapport JUnit.
# Usage : executer.sh RAPPORT.xml [SECONDES] [ENTREES]   (ENTREES : -runs, au lieu du temps)
set -uo pipefail
racine=$(cd "$(dirname "$0")/../../.." && pwd)
rapport=$1
duree=${2:-20}
entrees=${3:-}
construction="$racine/build-fuzz"
cibles=(lecteur_requete corps_login corps_rejoindre corps_mutate fichier_etat message_pont)
# clang 16 : le <expected> de libstdc++ 12 ne s'analyse pas avec clang 14 (cmake/sanitizers.cmake).
clangxx=$(command -v clang++-16 || true)

cas=""
echappe() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g'; }
ecrire_rapport() {
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<testsuites><testsuite name="fuzz">%s</testsuite></testsuites>\n' \
    "$cas" > "$rapport"
}

if [ -z "$clangxx" ]; then
  cas="<testcase classname=\"fuzz\" name=\"cibles\"><skipped message=\"clang++-16 absent\"/></testcase>"
  ecrire_rapport
  exit 0
fi
mkdir -p "$construction"
journal="$construction/construction.log"
if ! { (cd "$racine" && cmake --preset fuzz) >"$journal" 2>&1 &&
       cmake --build "$construction" -j 2 --target "${cibles[@]/%/_fuzz}" >>"$journal" 2>&1; }; then
  tail -n 40 "$journal"
  cas="<testcase classname=\"fuzz\" name=\"construction\"><failure message=\"construction impossible\">$(
    tail -n 40 "$journal" | echappe)</failure></testcase>"
  ecrire_rapport
  exit 1
fi

echec=0
for cible in "${cibles[@]}"; do
  graines="$racine/host/tests/fuzz/corpus/$cible"
  # Le corpus de travail grandit d'une exécution à l'autre ; les graines du dépôt restent intactes.
  travail="$construction/corpus/$cible"
  mkdir -p "$travail" "$graines"
  log="$construction/$cible.log"
  if [ -n "$entrees" ]; then limite=(-runs="$entrees"); nom="$cible $entrees entrées"; else
    limite=(-max_total_time="$duree"); nom="$cible ${duree} s"; fi
  if "$construction/${cible}_fuzz" "${limite[@]}" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
       -artifact_prefix="$construction/$cible-" "$travail" "$graines" >"$log" 2>&1; then
    echo "$cible : $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') entrées"
    cas+="<testcase classname=\"fuzz\" name=\"$nom\"/>"
  else
    tail -n 40 "$log"
    cas+="<testcase classname=\"fuzz\" name=\"$nom\"><failure message=\"plantage ou délai dépassé (build-fuzz/$cible.log)\">$(
      tail -n 40 "$log" | echappe)</failure></testcase>"
    echec=1
  fi
done
ecrire_rapport
exit $echec
