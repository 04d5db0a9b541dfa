#!/usr/bin/env bash
# Times the .por export of one numeric variable of each kind of value a survey
# holds, by the study-export of this build beside that of a base build, run for
# run in turns (base, this, base, this, ...) and pinned to one core, so a busy
# spell of the host slows both alike:
#   weights     300,000 full-precision weights, 0.2 + 3U
#   uniform     300,000 doubles uniform in [0.3, 2.5)
#   doubles     1,000,000 doubles of every bit pattern (finite)
#   big-wholes  1,000,000 whole numbers from 2^53 to 2^1014
#   decimals    300,000 values of two decimals (0 to 199.99)
#   subnormals  300,000 subnormals of 1 to 52 bits and normals below 1.5e-300
# Each figure is the median user time of RUNS runs (default 5) and the median
# of the ratios run by run. Targets: decimals within 1.15 x base, the
# full-precision kinds within 1.3 x, subnormals within 2 x. Beside it, the
# count of numbers in each build's .por that do not round back to the stored
# double (read exactly, then rounded to nearest; the stored doubles come from
# the .txt export, which writes each in the shortest digits that round back)
# and the size of each .por. SCALE (default 1) multiplies the case counts. The
# studies and the .txt come from the study-writer and study-export in
# WRITER_BIN (default BUILD_BIN_DIR), which need study-writer --numbers.
# KINDS (default all six) names the kinds to time.
#
#   [RUNS=N] [CPU=N] [SCALE=X] [WRITER_BIN=DIR] [KINDS="doubles ..."] bench/por-numbers-vs-build.sh BASE_BIN_DIR [BUILD_BIN_DIR]
set -euo pipefail
base=${1:?usage: bench/por-numbers-vs-build.sh BASE_BIN_DIR [BUILD_BIN_DIR]}
bin=${2:-build/bin}
writer=${WRITER_BIN:-$bin}
runs=${RUNS:-5}
cpu=${CPU:-$(($(nproc) - 1))}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Counts the numbers of a .por ($1) that do not round back to the values of a
# .txt ($2), for a dataset of numeric variables only.
count_inexact() { python3 "$(dirname "$0")/por_numbers.py" inexact "$1" "$2"; }

median() { printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"; }

# Runs one .por export with the tools in $1 into $work/$2.por; sets $s to its
# user time.
run_once() { # bin dir, side
    local TIMEFORMAT=%U
    rm -f "$work/$2.por"
    s=$({ time taskset -c "$cpu" "$1/study-export" por "$work/$2" "$work/s.Dravono" >/dev/null 2>"$work/$2.err"; } 2>&1)
}

failed=0
printf "%-11s %9s %8s %8s %6s %15s %15s\n" kind values base/s this/s ratio "base: inexact" "this: inexact"
for kind in ${KINDS:-weights uniform doubles big-wholes decimals subnormals}; do
    case $kind in
    doubles | big-wholes) cases=1000000 ;;
    *) cases=300000 ;;
    esac
    case $kind in
    decimals) target=1.15 ;;
    subnormals) target=2 ;;
    *) target=1.3 ;;
    esac
    cases=$(awk -v n=$cases -v x="${SCALE:-1}" 'BEGIN { printf "%d", n * x }')
    if [ $kind = decimals ]; then
        "$writer/study-writer" large "$work/s.Dravono" --cases "$cases" --vars 1 --decimals
    else
        "$writer/study-writer" large "$work/s.Dravono" --cases "$cases" --vars 1 --numbers $kind
    fi
    "$writer/study-export" txt "$work/stored" "$work/s.Dravono" >/dev/null
    a=() b=() r=()
    for ((run = 0; run < runs; run++)); do
        run_once "$base" base
        a+=("$s")
        run_once "$bin" this
        b+=("$s")
        r+=("$(awk -v x="$s" -v y="${a[-1]}" 'BEGIN { printf "%.3f", x / y }')")
    done
    ratio=$(median "${r[@]}")
    baseInexact=$(count_inexact "$work/base.por" "$work/stored.txt")
    thisInexact=$(count_inexact "$work/this.por" "$work/stored.txt")
    printf "%-11s %9s %8s %8s %6s %15s %15s\n" $kind "$cases" "$(median "${a[@]}")" "$(median "${b[@]}")" "$ratio" \
        "$baseInexact" "$thisInexact"
    echo "  .por bytes: base $(stat -c %s "$work/base.por"), this $(stat -c %s "$work/this.por")"
    if ! awk -v x="$ratio" -v t="$target" 'BEGIN { exit !(x <= t) }'; then
        echo "  $kind: NOT met (<= $target x base)"
        failed=1
    fi
done
exit $failed
