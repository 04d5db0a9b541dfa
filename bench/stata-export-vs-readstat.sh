#!/usr/bin/env bash
# Times the Stata 8 and Stata 7 exports of the 1,000,000 x 100 study
# (temporary copy included, through study-export) against readstat converting
# the study's .sav export to .dta in the same run; the target is within 1.5
# times the readstat time.
#
#   bench/stata-export-vs-readstat.sh [BUILD_BIN_DIR] [CASES]
set -euo pipefail
bin=${1:-build/bin}
cases=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { # runs a command and prints its wall time in seconds
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.2f", ns / 1e9 }'
}

"$bin/study-writer" large "$work/large.Dravono" --cases "$cases" --vars 100 --columns
dta8=$(seconds "$bin/study-export" dta8 "$work/large8.dta" "$work/large.Dravono")
dta7=$(seconds "$bin/study-export" dta7 "$work/large7.dta" "$work/large.Dravono")
"$bin/study-export" sav "$work/large.sav" "$work/large.Dravono"
readstat=$(seconds readstat "$work/large.sav" "$work/readstat.dta")
# Both files hold the same values (readstat keeps the .sav's doubles, the
# export narrows them to bytes): compare the numbers of the first cases.
set +o pipefail # head stops readstat early
readstat "$work/large8.dta" - 2>/dev/null | head -1001 | tail -1000 >"$work/ours.csv"
readstat "$work/readstat.dta" - 2>/dev/null | head -1001 | tail -1000 >"$work/theirs.csv"
set -o pipefail
same=$(/usr/bin/python3 -c "
import sys
rows = lambda f: [list(map(float, l.split(','))) for l in open(f)]
print('yes' if rows(sys.argv[1]) == rows(sys.argv[2]) else 'no')" "$work/ours.csv" "$work/theirs.csv")
echo "Stata 8 export:          ${dta8} s (same values as readstat's file: $same)"
echo "Stata 7 export:          ${dta7} s"
echo "readstat .sav to .dta:   ${readstat} s"
awk -v a="$dta8" -v b="$dta7" -v r="$readstat" 'BEGIN {
    ok = (a <= 1.5 * r && b <= 1.5 * r)
    printf "target (<= 1.5 x readstat): %s\n", ok ? "met" : "NOT met"
    exit ok ? 0 : 1 }'
