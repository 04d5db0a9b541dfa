#!/usr/bin/env bash
# Times a numeric variable whose categories form one chain, each the parent of
# the next (study-writer hostile category-chain, 2,000 / 8,000 / 32,000
# categories, 5 cases), through
#   study-dump --stats   and   study-export txt, sav, dta8.
# Targets: each step grows at most 5 x from one size to the next (4 x the
# categories), and 8,000 categories take at most 1 s. Each time is the median
# of RUNS runs (default 3); a run that passes LIMIT seconds (default 120) is
# stopped and counts as the limit.
#
#   [RUNS=N] [LIMIT=S] [WRITER=DIR] bench/category-chain.sh [BUILD_BIN_DIR]
# WRITER: the folder of the study-writer that writes the studies (default the
# same as BUILD_BIN_DIR), so that an older build can be timed on them.
set -uo pipefail
bin=${1:-build/bin}
writer=${WRITER:-$bin}
runs=${RUNS:-3}
limit=${LIMIT:-120}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sizes=(2000 8000 32000)
for n in "${sizes[@]}"; do
    "$writer/study-writer" hostile category-chain "$work/chain$n.Dravono" \
        --scale "$(awk -v n="$n" 'BEGIN { printf "%.5f", n / 100000 }')" || exit 1
done

# Runs a command once under the limit; sets $s to its wall time.
run_once() {
    local start code
    start=$(date +%s%N)
    timeout -s KILL "$limit" "$@" >/dev/null 2>"$work/stderr.txt"
    code=$?
    s=$(awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.3f", ns / 1e9 }')
    if [ $code -ne 0 ]; then
        [ $code -eq 137 ] && s=$limit
        echo "  exit $code: $(head -c 200 "$work/stderr.txt")" >&2
    fi
}

run_item() { # step, size
    local study="$work/chain$2.Dravono"
    case $1 in
    stats) run_once "$bin/study-dump" --stats "$study" ;;
    *) rm -f "$work/out".*; run_once "$bin/study-export" "$1" "$work/out" "$study" ;;
    esac
}

failed=0
for step in stats txt sav dta8; do
    line=$(printf "%-6s" "$step")
    previous=""
    for n in "${sizes[@]}"; do
        samples=""
        for ((run = 0; run < runs; run++)); do
            run_item "$step" "$n"
            samples+="$s "
        done
        median=$(printf '%s\n' $samples | sort -g | sed -n "$(((runs + 1) / 2))p")
        line+=$(printf "  %6d: %8s s" "$n" "$median")
        if [ -n "$previous" ]; then
            growth=$(awk -v a="$median" -v b="$previous" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }')
            line+=" (x$growth)"
            awk -v a="$median" -v b="$previous" 'BEGIN { exit !(a <= 5 * b || a < 0.05) }' || failed=1
        fi
        [ "$n" = 8000 ] && { awk -v a="$median" 'BEGIN { exit !(a <= 1) }' || failed=1; }
        previous=$median
    done
    echo "$line"
done
[ $failed -eq 0 ] && echo "targets: met" || echo "targets: NOT met (growth <= 5 x per 4 x, 8,000 within 1 s)"
exit $failed
