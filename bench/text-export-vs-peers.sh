#!/usr/bin/env bash
# Times the tab-delimited text and fixed-column ASCII exports of the
# 1,000,000 x 100 study (temporary copy included, through study-export)
# against its peers doing the same job: pandas writing the same values with
# to_csv, and readstat converting the study's .sav export to .csv.
#
#   bench/text-export-vs-peers.sh [BUILD_BIN_DIR] [CASES]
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
txt=$(seconds "$bin/study-export" txt "$work/large.txt" "$work/large.Dravono")
dat=$(seconds "$bin/study-export" dat "$work/large.dat" "$work/large.Dravono")
"$bin/study-export" sav "$work/large.sav" "$work/large.Dravono"
readstat=$(seconds readstat "$work/large.sav" "$work/readstat.csv")
pandas=$(/usr/bin/python3 - "$work/pandas.txt" "$cases" <<'PY'
import sys, time
import numpy as np, pandas as pd
cases = int(sys.argv[2])
i = np.arange(cases, dtype=np.int64)
# Doubles, as the study stores them and as pandas reads them from a .sav.
frame = pd.DataFrame({f"V{v}": ((i * 31 + v * 7) % 200 + 1).astype(np.float64) for v in range(1, 101)})
start = time.perf_counter()
frame.to_csv(sys.argv[1], sep="\t", header=False, index=False)
print(f"{time.perf_counter() - start:.2f}")
PY
)
# pandas writes 1.0 where the export writes 1: compare the values of the first lines.
same=$(/usr/bin/python3 -c "
import sys
a = [list(map(float, l.split('\\t'))) for l in open(sys.argv[1]).readlines()[:1000]]
b = [list(map(float, l.split('\\t'))) for l in open(sys.argv[2]).readlines()[:1000]]
print('yes' if a == b else 'no')" "$work/large.txt" "$work/pandas.txt")
echo "tab-delimited export:   ${txt} s (same values as pandas: $same)"
echo "fixed ASCII export:     ${dat} s"
echo "pandas to_csv:          ${pandas} s"
echo "readstat .sav to .csv:  ${readstat} s"
awk -v t="$txt" -v d="$dat" -v p="$pandas" -v r="$readstat" 'BEGIN {
    ok = (t <= p / 4 && t < r && d <= p / 4 && d < r)
    printf "targets (<= pandas/4 and < readstat): %s\n", ok ? "met" : "NOT met"
    exit ok ? 0 : 1 }'
