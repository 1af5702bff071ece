#!/usr/bin/env bash
# Runs the builder on random schemas drawn from a seed: 2 to 5 voices, rhythmic distances 0 to 9,
# intervals -14 to 14, leaps 1 to 7, either fourth rule, dead ends removed, listing to /dev/null
# and the graph file written, each run under a time limit. Prints how many got their graph, how
# many ran out of nodes, of memory or of time and how many a signal ended, the time and peak
# memory of the slowest and the largest, the largest peak memory and how many built beyond 16 GiB,
# and the schemas that ran out of nodes or memory or were ended, each with why, its seconds and
# its peak memory.
# Usage: bash bench/schemata_bench.sh [build folder] [schemas, default 200] [seconds each, default 20]
#        [--knoten, default 25000000] [--threads, default 8] [seed, default 1]
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/.." && pwd)
bau=$(cd "${1:-$wurzel/build}" && pwd)
anzahl=${2:-200}
grenze=${3:-20}
knoten=${4:-25000000}
faeden=${5:-8}
RANDOM=${6:-1}
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
cd "$ordner"

# A whole number from $1 to $2 drawn from RANDOM into $wurf; no subshell, which would draw from a
# fresh seed.
wuerfeln() { wurf=$(($1 + RANDOM % ($2 - $1 + 1))); }

gebaut=0 voll=0 speicher=0 zeit=0 signal=0 ohne_platz=()
langsamste=0 langsam_schema="" langsam_mib=0
groesste=0 gross_schema="" gross_s=0
meiste_mib=0 meist_schema="" ueber_16=0
echo "Last vorher: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) Kerne"
for ((n = 0; n < anzahl; ++n)); do
  schema=()
  wuerfeln 2 5
  stimmen=$wurf
  for ((v = 1; v < stimmen; ++v)); do
    wuerfeln 0 9
    rhythmisch=$wurf
    wuerfeln -14 14
    schema+=(--stimme "$rhythmisch:$wurf")
  done
  wuerfeln 1 7
  schema+=(--sprung "$wurf")
  wuerfeln 1 2
  if [ "$wurf" = 2 ]; then
    schema+=(--quarte-dissonant)
  fi
  status=0
  timeout "$grenze" /usr/bin/time -f '%e %M' -o zeit.txt "$bau/kanongraph/kanongraph" "${schema[@]}" \
    --knoten "$knoten" --threads "$faeden" > /dev/null 2> meldungen.txt || status=$?
  if [ "$status" = 124 ]; then
    zeit=$((zeit + 1))
    continue
  fi
  read -r sekunden kib < <(tail -n 1 zeit.txt)
  if [ "$status" != 0 ]; then
    # The system's memory ran out where the builder says so on standard error; the pool's
    # limit (--knoten) where it says so in the transcript and names a larger limit here.
    # A status above 128 is a signal's (137: killed, as by the kernel when memory runs out).
    if grep -qx 'Arbeitsspeicher reicht nicht!' meldungen.txt; then
      speicher=$((speicher + 1))
      grund="Arbeitsspeicher"
    elif ((status > 128)); then
      signal=$((signal + 1))
      grund="Signal $((status - 128))"
    else
      voll=$((voll + 1))
      grund="Knoten"
    fi
    ohne_platz+=("${schema[*]} ($grund, $sekunden s, $((kib / 1024)) MiB)")
    continue
  fi
  gebaut=$((gebaut + 1))
  graph=$(sed -n 's/^#Insgesamt \([0-9]*\) Knoten$/\1/p' graphendatei.txt)
  if (($(echo "$sekunden > $langsamste" | bc -l))); then
    langsamste=$sekunden langsam_schema="${schema[*]}" langsam_mib=$((kib / 1024))
  fi
  if ((kib / 1024 > meiste_mib)); then
    meiste_mib=$((kib / 1024)) meist_schema="${schema[*]}"
  fi
  if ((kib > 16 * 1024 * 1024)); then
    ueber_16=$((ueber_16 + 1))
  fi
  if ((graph > groesste)); then
    groesste=$graph gross_schema="${schema[*]}" gross_s=$sekunden
  fi
done
echo "$anzahl Schemata (Startwert ${6:-1}), --knoten $knoten, --threads $faeden, je hoechstens $grenze s"
echo "Graph gebaut: $gebaut, Knoten reichen nicht: $voll, Arbeitsspeicher reicht nicht: $speicher, Zeit reicht nicht: $zeit," \
  "durch ein Signal beendet: $signal"
echo "Langsamster gebauter: $langsamste s, $langsam_mib MiB ($langsam_schema)"
echo "Groesster Graph: $groesste Knoten in $gross_s s ($gross_schema)"
echo "Meister Speicher: $meiste_mib MiB ($meist_schema), gebaut mit mehr als 16 GiB: $ueber_16"
echo "Last danach: $(cut -d' ' -f1-3 /proc/loadavg)"
if ((voll + speicher + signal > 0)); then
  echo "Ohne Platz:"
  printf '  %s\n' "${ohne_platz[@]}"
fi
