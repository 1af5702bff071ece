#!/usr/bin/env bash
# Times the counts (--zaehlen 100) on the schema of 22.2 million tree nodes (--stimme 6:10
# --sprung 6 --quarte-dissonant) against the build alone, with 1 and 8 threads or those given:
# seconds and peak memory of both runs, the seconds the counts add, and whether the table is the
# same as on the first. On a shared machine WIEDERHOLUNGEN=n runs each n times and keeps the
# fastest. MIT_LISTE=1 times the runs as a user makes them, the listing into a file and the graph
# file written, beside which the counts run; else both without listing and file.
# Usage: [WIEDERHOLUNGEN=n] [MIT_LISTE=1] bash bench/zaehlung_faeden_bench.sh [build folder, default build] [threads ..., default 1 8]
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
bau=$(cd "${1:-$wurzel/build}" && pwd)
shift || true
faeden=("${@:-1 8}")
wiederholungen=${WIEDERHOLUNGEN:-1}
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
cd "$ordner"
schema=(--stimme 6:10 --sprung 6 --quarte-dissonant --knoten 25000000 --ohne-liste --nicht-speichern)
if [ "${MIT_LISTE:-0}" = 1 ]; then
  schema=(--stimme 6:10 --sprung 6 --quarte-dissonant --knoten 25000000 --datei graph.txt)
fi

# The fastest of the runs given: "seconds kilobytes" of the run with the fewest seconds.
schnellster() {
  local datei=$1
  shift
  local beste=""
  for ((i = 0; i < wiederholungen; ++i)); do
    rm -f graph.txt # a file replaced costs the freeing of the old one
    /usr/bin/time -f '%e %M' -o "$datei" "$@"
    if [ -z "$beste" ] || awk -v a="$(cut -d' ' -f1 "$datei")" -v b="${beste%% *}" 'BEGIN { exit !(a < b) }'; then
      beste=$(cat "$datei")
    fi
  done
  echo "$beste" > "$datei"
}

echo "Last vorher: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) Kerne, $wiederholungen Laeufe je Messung," \
  "$([ "${MIT_LISTE:-0}" = 1 ] && echo "mit Liste und Graphendatei" || echo "ohne Liste und Datei")"
printf '%-8s %10s %10s %12s %10s %10s  %s\n' "Threads" "Bau s" "Bau MiB" "Zaehlen s" "MiB" "dazu s" "gleich"
# shellcheck disable=SC2068
for n in ${faeden[@]}; do
  schnellster bau.txt "$bau/kanongraph/kanongraph" "${schema[@]}" --threads "$n" > liste.txt 2> /dev/null
  schnellster zaehlen.txt "$bau/kanongraph/kanongraph" "${schema[@]}" --zaehlen 100 --threads "$n" \
    > "tabelle_$n.txt" 2> /dev/null
  erste=${erste:-tabelle_$n.txt}
  gleich=$(cmp -s "$erste" "tabelle_$n.txt" && echo ja || echo NEIN)
  read -r bs bk < bau.txt
  read -r zs zk < zaehlen.txt
  dazu=$(awk -v z="$zs" -v b="$bs" 'BEGIN { printf "%.2f", z - b }')
  printf '%-8s %10s %10d %12s %10d %10s  %s\n' "$n" "$bs" $((bk / 1024)) "$zs" $((zk / 1024)) "$dazu" "$gleich"
done
echo "Last nachher: $(cut -d' ' -f1-3 /proc/loadavg)"
