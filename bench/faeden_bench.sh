#!/usr/bin/env bash
# Times the whole builder on the schema of 22.2 million tree nodes (--stimme 6:10 --sprung 6
# --quarte-dissonant) with 1, 2, 4 and 8 threads: seconds and peak memory of the run, listing to a
# file and graph file written, and checks that every run gives the same bytes as the first.
# Usage: bash bench/faeden_bench.sh [build folder, default build] [threads ..., default 1 2 4 8]
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
bau=$(cd "${1:-$wurzel/build}" && pwd)
shift || true
faeden=("${@:-1 2 4 8}")
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
cd "$ordner"

echo "Last vorher: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) Kerne"
printf '%-8s %9s %9s  %s\n' "Threads" "Sekunden" "MiB" "gleich"
# shellcheck disable=SC2068
for n in ${faeden[@]}; do
  /usr/bin/time -f '%e %M' -o zeit.txt "$bau/kanongraph/kanongraph" --stimme 6:10 --sprung 6 --quarte-dissonant \
    --knoten 25000000 --threads "$n" --datei "graph_$n.txt" > "liste_$n.txt" 2> meldungen.txt
  read -r sekunden kib < zeit.txt
  gleich=ja
  if [ -f erste_liste.txt ]; then
    cmp -s erste_liste.txt "liste_$n.txt" && cmp -s erster_graph.txt "graph_$n.txt" || gleich=NEIN
  else
    mv "liste_$n.txt" erste_liste.txt
    mv "graph_$n.txt" erster_graph.txt
  fi
  rm -f "liste_$n.txt" "graph_$n.txt"
  printf '%-8s %9.2f %9.1f  %s\n' "$n" "$sekunden" "$(echo "$kib / 1024" | bc -l)" "$gleich"
done
echo "Last danach: $(cut -d' ' -f1-3 /proc/loadavg)"
