#!/usr/bin/env bash
# Times a numeric variable whose categories form one chain, each the parent of
# the next (5 cases):
#   study-writer hostile category-chain, 2,000 / 8,000 / 32,000 categories,
#     through study-dump --stats and study-export txt, sav, dta8;
#   study-writer hostile category-doubled-chain, the chain with every category
#     given twice, 625 / 2,500 / 10,000 levels, through study-export --ddi.
# Targets: each step grows at most 5 x from one size to the next (4 x the
# categories), and the middle size takes at most 1 s. Each time is the median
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

# Each kind at its sizes, counted as its full size counts them.
chain_sizes=(2000 8000 32000)
doubled_sizes=(625 2500 10000)
write_study() { # kind, size, full size
    "$writer/study-writer" hostile "$1" "$work/$1-$2.Dravono" \
        --scale "$(awk -v n="$2" -v full="$3" 'BEGIN { printf "%.6f", n / full }')" || exit 1
}
for n in "${chain_sizes[@]}"; do write_study category-chain "$n" 100000; done
for n in "${doubled_sizes[@]}"; do write_study category-doubled-chain "$n" 10000; done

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

run_item() { # step, study
    rm -f "$work/out".*
    case $1 in
    stats) run_once "$bin/study-dump" --stats "$2" ;;
    ddi) run_once "$bin/study-export" --ddi "$work/out.xml" "$2" ;;
    *) run_once "$bin/study-export" "$1" "$work/out" "$2" ;;
    esac
}

failed=0
bench_step() { # step, kind, sizes...
    local step=$1 kind=$2
    shift 2
    local sizes=("$@")
    local line previous="" middle=${sizes[1]}
    line=$(printf "%-5s %-22s" "$step" "$kind")
    for n in "${sizes[@]}"; do
        samples=""
        for ((run = 0; run < runs; run++)); do
            run_item "$step" "$work/$kind-$n.Dravono"
            samples+="$s "
        done
        median=$(printf '%s\n' $samples | sort -g | sed -n "$(((runs + 1) / 2))p")
        line+=$(printf "  %6d: %8s s" "$n" "$median")
        if [ -n "$previous" ]; then
            growth=$(awk -v a="$median" -v b="$previous" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }')
            line+=" (x$growth)"
            awk -v a="$median" -v b="$previous" 'BEGIN { exit !(a <= 5 * b || a < 0.05) }' || failed=1
        fi
        [ "$n" = "$middle" ] && { awk -v a="$median" 'BEGIN { exit !(a <= 1) }' || failed=1; }
        previous=$median
    done
    echo "$line"
}

for step in stats txt sav dta8; do
    bench_step "$step" category-chain "${chain_sizes[@]}"
done
bench_step ddi category-doubled-chain "${doubled_sizes[@]}"
[ $failed -eq 0 ] && echo "targets: met" || echo "targets: NOT met (growth <= 5 x per 4 x, the middle size within 1 s)"
exit $failed
