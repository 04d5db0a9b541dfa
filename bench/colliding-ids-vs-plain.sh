#!/usr/bin/env bash
# Times reading and exporting a study whose variable IDs are chosen to share
# the buckets of an unseeded hash table (study-writer hostile colliding-ids:
# 100,000 variables numbered r + k x 107,897) beside the same study numbered
# 1, 2, 3, ... (study-writer hostile many-variables --scale 0.1), with
#   study-dump --stats --grid 5   and   study-export sav.
# Target: each colliding-ID time <= 2 x the plain time (the lookups by ID cost
# the same whatever IDs the file holds). The two studies take turns run by
# run, so a busy spell of the host slows both alike; each time is the median
# of RUNS runs (default 3). The two dumps must be the same but for the IDs.
#
#   [RUNS=N] bench/colliding-ids-vs-plain.sh [BUILD_BIN_DIR]
set -euo pipefail
bin=${1:-build/bin}
runs=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/study-writer" hostile many-variables "$work/plain.Dravono" --scale 0.1
"$bin/study-writer" hostile colliding-ids "$work/colliding.Dravono"

# Runs a command once, its output to $out; sets $s to its wall time.
run_once() {
    local start
    start=$(date +%s%N)
    "$@" >"$out" 2>"$work/stderr.txt" || { cat "$work/stderr.txt" >&2; return 1; }
    s=$(awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.3f", ns / 1e9 }')
}

run_item() { # study, item
    case $2 in
    dump) out="$work/$1.json" run_once "$bin/study-dump" --stats --grid 5 "$work/$1.Dravono" ;;
    sav) rm -f "$work/$1.sav"; out=/dev/null run_once "$bin/study-export" sav "$work/$1" "$work/$1.Dravono" ;;
    esac
}

failed=0
for item in dump sav; do
    declare -A samples=()
    for ((run = 0; run < runs; run++)); do
        for study in plain colliding; do
            run_item "$study" "$item"
            samples[$study]+="$s "
        done
    done
    median() { printf '%s\n' ${samples[$1]} | sort -g | sed -n "$(((runs + 1) / 2))p"; }
    plain=$(median plain)
    colliding=$(median colliding)
    ratio=$(awk -v a="$colliding" -v b="$plain" 'BEGIN { printf "%.2f", a / b }')
    printf "%-5s plain %7s s   colliding %7s s   ratio %s\n" "$item" "$plain" "$colliding" "$ratio"
    if awk -v r="$ratio" 'BEGIN { exit !(r <= 2) }'; then
        echo "  $item: met (<= 2 x plain)"
    else
        echo "  $item: NOT met (<= 2 x plain)"
        failed=1
    fi
    unset samples
done

# The same variables, names and values: only the file name and the "id"
# fields may differ.
strip_ids() { sed -E -e '/^  "file": /d' -e 's/"id": ?-?[0-9]+/"id"/g' "$1"; }
if cmp -s <(strip_ids "$work/plain.json") <(strip_ids "$work/colliding.json"); then
    echo "dumps: the same but for the IDs"
else
    echo "dumps: DIFFER beyond the IDs"
    failed=1
fi
exit $failed
