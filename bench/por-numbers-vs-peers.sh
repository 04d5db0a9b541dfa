#!/usr/bin/env bash
# How many numbers of a .por PSPP and haven read back as the stored doubles,
# bit for bit, for the .por export of one numeric variable of each kind of
# value by the study-export of one or more builds; beside it the size of each
# .por, the user time of its export (median of RUNS runs, default 3, pinned to
# one core) and, as "off model", the numbers PSPP and haven read otherwise
# than the two ways of reading in doubles of bench/por_numbers.py (and
# tests/export/PortableReaders.h) say:
#   weights     full-precision weights, 0.2 + 3U
#   uniform     doubles uniform in [0.3, 2.5)
#   doubles     doubles of every bit pattern (finite)
#   big-wholes  whole numbers from 2^53 to 2^1014
#   decimals    values of two decimals (0 to 199.99)
#   subnormals  subnormals of 1 to 52 bits and normals below 1.5e-300
# CASES (default 100000) values of each kind, KINDS (default all six) the kinds.
# Each build is LABEL=BIN_DIR (or BIN_DIR, labelled by its path); a build's
# export of one kind is read once by PSPP (IMPORT, then WRITE as RB8) and once
# by haven (read_por). The studies and the stored doubles (the .txt export,
# which writes each in the shortest digits that round back) come from the
# study-writer and study-export in WRITER_BIN (default the first build's
# folder), which need study-writer --numbers subnormals; a base build needs
# only study-export.
#
#   [CASES=N] [RUNS=N] [CPU=N] [WRITER_BIN=DIR] [KINDS="doubles ..."] \
#     bench/por-numbers-vs-peers.sh [LABEL=]BIN_DIR [[LABEL=]BIN_DIR ...]
#
# For example, this build beside two bases built in worktrees:
#   bench/por-numbers-vs-peers.sh this=build/bin acc50fc=../wt-acc50fc/build/bin \
#     b2e0791=../wt-b2e0791/build/bin
set -euo pipefail
[ $# -ge 1 ] || {
    echo "usage: bench/por-numbers-vs-peers.sh [LABEL=]BIN_DIR [[LABEL=]BIN_DIR ...]" >&2
    exit 2
}
labels=() bins=()
for build in "$@"; do
    if [[ $build == *=* ]]; then
        labels+=("${build%%=*}") bins+=("${build#*=}")
    else
        labels+=("$build") bins+=("$build")
    fi
done
writer=${WRITER_BIN:-${bins[0]}}
cases=${CASES:-100000}
runs=${RUNS:-3}
cpu=${CPU:-$(($(nproc) - 1))}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for bin in "${bins[@]}"; do
    [ -x "$bin/study-export" ] || {
        echo "no study-export in $bin" >&2
        exit 2
    }
done

median() { printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"; }

# PSPP's and haven's doubles of V1 of a .por ($1) into $1.pspp and $1.haven,
# 8 bytes each, little-endian.
read_back() {
    cat >"$work/read.sps" <<EOF
IMPORT FILE='$1'.
FILE HANDLE raw /NAME='$1.pspp' /MODE=IMAGE /LRECL=8.
WRITE OUTFILE=raw /V1 (RB8).
EXECUTE.
EOF
    pspp -O box=ascii "$work/read.sps" >"$work/pspp.out" 2>&1 || {
        cat "$work/pspp.out" >&2
        return 1
    }
    Rscript -e 'suppressMessages(library(haven)); a <- commandArgs(TRUE)
                d <- read_por(a[1]); writeBin(as.double(d$V1), a[2], size = 8, endian = "little")' \
        "$1" "$1.haven" >"$work/haven.out" 2>&1 || {
        cat "$work/haven.out" >&2
        return 1
    }
}

printf "%-11s %-10s %8s %11s %11s %11s %7s %9s\n" kind build values "PSPP exact" "haven exact" ".por bytes" "user/s" \
    "off model"
for kind in ${KINDS:-weights uniform doubles big-wholes decimals subnormals}; do
    if [ "$kind" = decimals ]; then
        "$writer/study-writer" large "$work/s.Dravono" --cases "$cases" --vars 1 --decimals
    else
        "$writer/study-writer" large "$work/s.Dravono" --cases "$cases" --vars 1 --numbers "$kind"
    fi
    "$writer/study-export" txt "$work/stored" "$work/s.Dravono" >/dev/null
    for i in "${!bins[@]}"; do
        por="$work/$i.por"
        times=()
        for ((run = 0; run < runs; run++)); do
            rm -f "$por"
            TIMEFORMAT=%U
            times+=("$({ time taskset -c "$cpu" "${bins[$i]}/study-export" por "$por" "$work/s.Dravono" \
                >/dev/null 2>"$work/export.err"; } 2>&1)")
        done
        read_back "$por"
        read -r pspp haven psppOff havenOff < <(python3 "$(dirname "$0")/por_numbers.py" peers "$por" \
            "$work/stored.txt" "$por.pspp" "$por.haven")
        printf "%-11s %-10s %8s %11s %11s %11s %7s %9s\n" "$kind" "${labels[$i]}" "$cases" "$pspp" "$haven" \
            "$(stat -c %s "$por")" "$(median "${times[@]}")" "$psppOff/$havenOff"
    done
done
