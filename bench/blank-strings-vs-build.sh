#!/usr/bin/env bash
# Times the .sas, .sta and .kvf96 exports of a string-heavy study (study-writer
# large --blank-strings 40: 250,000 cases x 50 fixed strings of width 40, most
# of them texts of blanks alone, which these types count as missing and name in
# their warning) with the tools of this build beside those of a base build, run
# for run in turns (base, this, base, this, ...), so a busy spell of the host
# slows both alike. Each figure is the median of RUNS runs (default 5) and the
# median of the ratios run by run. Target: each ratio <= 1.05. The outputs and
# the warnings of the two builds must be the same but for how the warning
# names texts of blanks.
#
#   [RUNS=N] [CASES=N] bench/blank-strings-vs-build.sh BASE_BIN_DIR [BUILD_BIN_DIR]
set -euo pipefail
base=${1:?usage: bench/blank-strings-vs-build.sh BASE_BIN_DIR [BUILD_BIN_DIR]}
bin=${2:-build/bin}
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/study-writer" large "$work/s.Dravono" --cases "${CASES:-250000}" --vars 50 --blank-strings 40 --columns

# Runs one export with the tools in $1, then keeps its files in $work/$2/;
# sets $s to its wall time. Both builds write to the same path, since the
# .sas names its data file by its absolute path.
run_once() { # bin dir, side, type
    local start dir="$work/$2"
    mkdir -p "$dir" "$work/out"
    rm -f "$dir"/out.* "$work"/out/out.*
    start=$(date +%s%N)
    "$1/study-export" "$3" "$work/out/out" "$work/s.Dravono" >/dev/null 2>"$dir/warning.$3" ||
        { cat "$dir/warning.$3" >&2; return 1; }
    s=$(awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.3f", ns / 1e9 }')
    mv "$work"/out/out.* "$dir/"
}

median() { printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"; }

failed=0
for type in sas sta kvf96; do
    a=() b=() r=()
    for ((run = 0; run < runs; run++)); do
        run_once "$base" base "$type"
        a+=("$s")
        run_once "$bin" this "$type"
        b+=("$s")
        r+=("$(awk -v x="$s" -v y="${a[-1]}" 'BEGIN { printf "%.3f", x / y }')")
    done
    ratio=$(median "${r[@]}")
    printf "%-6s base %7s s   this %7s s   ratio %s\n" "$type" "$(median "${a[@]}")" "$(median "${b[@]}")" "$ratio"
    if awk -v x="$ratio" 'BEGIN { exit !(x <= 1.05) }'; then
        echo "  $type: met (<= 1.05 x base)"
    else
        echo "  $type: NOT met (<= 1.05 x base)"
        failed=1
    fi
    for file in "$work"/base/out.*; do
        if ! cmp -s "$file" "$work/this/${file##*/}"; then
            echo "  $type: ${file##*/} DIFFERS from the base build's"
            failed=1
        fi
    done
    if [ "$(grep -c '^S[0-9]*: 40 blanks$' "$work/this/warning.$type")" != 50 ]; then
        echo "  $type: the warning does NOT name the blanks of every variable"
        failed=1
    fi
done
exit $failed
