#!/usr/bin/env bash
# Construit la cible libFuzzer du lecteur de requêtes avec clang, la lance un temps borné et
# écrit un rapport JUnit. Usage : executer.sh RAPPORT.xml [SECONDES]
set -uo pipefail
racine=$(cd "$(dirname "$0")/../../.." && pwd)
rapport=$1
duree=${2:-30}
construction="$racine/build-fuzz"
graines="$racine/host/tests/fuzz/corpus/lecteur_requete"
journal="$construction/lecteur_requete.log"

junit() { # état (ok|echec|absent), message
  local cas
  case $1 in
    ok) cas="<testcase classname=\"fuzz\" name=\"lecteur_requete ${duree} s\"/>" ;;
    absent) cas="<testcase classname=\"fuzz\" name=\"lecteur_requete\"><skipped message=\"$2\"/></testcase>" ;;
    *) cas="<testcase classname=\"fuzz\" name=\"lecteur_requete ${duree} s\"><failure message=\"$2\">$(
      tail -n 40 "$journal" 2>/dev/null | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g')</failure></testcase>" ;;
  esac
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<testsuites><testsuite name="fuzz">%s</testsuite></testsuites>\n' \
    "$cas" > "$rapport"
}

if ! command -v clang++ >/dev/null; then
  junit absent "clang++ absent : cible libFuzzer non construite"
  exit 0
fi
mkdir -p "$construction"
if ! { cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
         -DTOLVEX_FENETRE=OFF -DTOLVEX_FUZZ=ON >"$journal" 2>&1 &&
       cmake --build "$construction" --target lecteur_requete_fuzz >>"$journal" 2>&1; }; then
  junit echec "construction impossible"
  exit 1
fi
# Le corpus de travail grandit d'une exécution à l'autre ; les graines du dépôt restent intactes.
mkdir -p "$construction/corpus"
if "$construction/lecteur_requete_fuzz" -max_total_time="$duree" -rss_limit_mb=2048 -timeout=10 \
     -artifact_prefix="$construction/" "$construction/corpus" "$graines" >"$journal" 2>&1; then
  tail -n 3 "$journal"
  junit ok ""
else
  tail -n 40 "$journal"
  junit echec "plantage ou délai dépassé (voir build-fuzz/)"
  exit 1
fi
