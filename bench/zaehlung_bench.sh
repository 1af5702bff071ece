#!/usr/bin/env bash
# Times the exact counts (kanongraph --zaehlen 100) and the fair walk (kanonsatz --gleichverteilt,
# 16 notes) on graphs of about 100, 10,000 and 300,000 nodes. Each figure is the run with the
# option less the same run without it, so building, loading and writing are taken out.
# Usage: bash bench/zaehlung_bench.sh [build folder, default build]
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
bau=$(cd "${1:-$wurzel/build}" && pwd)
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
cd "$ordner"

sekunden() {
  local anfang ende
  anfang=$(date +%s.%N)
  "$@" > /dev/null 2>> meldungen.txt
  ende=$(date +%s.%N)
  echo "$ende - $anfang" | bc -l
}

printf '%-36s %9s %14s %14s  %s\n' "Schema" "Knoten" "zaehlen 100 s" "gleichvert. s" "Melodien mit 16 Noten"
for schema in "--stimme 2:4 --stimme 4:-7 --sprung 3" "--stimme 6:11 --sprung 2" "--stimme 7:10 --sprung 3"; do
  # shellcheck disable=SC2086
  ohne=$(sekunden "$bau/kanongraph/kanongraph" $schema --knoten 5000000 --ohne-liste)
  # shellcheck disable=SC2086
  mit=$(sekunden "$bau/kanongraph/kanongraph" $schema --knoten 5000000 --ohne-liste --zaehlen 100)
  knoten=$(sed -n 's/^#Insgesamt \([0-9]*\) Knoten$/\1/p' graphendatei.txt)
  : > meldungen.txt
  walk=$(sekunden "$bau/kanonsatz/kanonsatz" --startwert 1 --ohne-lilypond)
  fair=$(sekunden "$bau/kanonsatz/kanonsatz" --startwert 1 --ohne-lilypond --gleichverteilt)
  anzahl=$(sed -n 's/^Der Graph erlaubt \([0-9]*\) verschiedene.*/\1/p' meldungen.txt)
  printf '%-36s %9s %14.3f %14.3f  %s\n' "$schema" "$knoten" "$(echo "$mit - $ohne" | bc -l)" \
    "$(echo "$fair - $walk" | bc -l)" "$anzahl"
done
