#!/usr/bin/env bash
# Mesures du serveur Wi-Fi local sur la boucle locale (wrk) ; construit le banc si besoin.
# Lancé par npm run bench (bench/run.mjs), ou seul : bash bench/lan/serveur.bench.sh
# Réglages : DUREE (10s), CONNEXIONS (32).
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -d build ]; then
  cmake --build build --target tolvex-lan-banc >/dev/null
else
  scripts/build
fi
node bench/lan/mesurer.mjs "$PWD/build/tolvex-lan-banc"
node bench/lan/charge_hostile.mjs "$PWD/build/tolvex-lan-banc"
