#!/usr/bin/env bash
# Times every dataset export of the CASES x 100 study (default 1,000,000;
# temporary copy included, through study-export) and the copy alone
# (study-copy), with each one's peak memory, against the peers doing the same
# job in the same run:
#   .sav      <= 0.75 x readstat converting the same data .dta -> .sav
#   Stata 8   <= 0.75 x readstat converting the same data .sav -> .dta
#   tab text  <= 0.15 x pandas to_csv of the same values
#   other types <= 3 s (the line "disk" says how fast the machine writes 800 MB)
#   the copy  >= 1,000 MB/s of case values (cases x 100 x 8 bytes)
#   peak resident memory of every run < 64 MB
# The values of the first 1,000 cases are compared with the peers' files.
#
# Every time is the median of RUNS runs (default 3).
#
#   [RUNS=N] bench/dataset-exports-vs-peers.sh [BUILD_BIN_DIR] [CASES]
set -euo pipefail
bin=${1:-build/bin}
cases=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python=/usr/bin/python3

# Runs a command $runs times; sets $secs (the median wall time) and $mib (the
# largest peak resident MiB). A single run is at the mercy of a busy host; the
# median of a few is not. Each run starts from a flushed disk, so one run's
# writeback is not charged to the next, and with $fresh set that file (an
# output the command will not overwrite) is removed first.
runs=${RUNS:-3}
measure() {
    local times=() peak=0 s kib
    for ((run = 0; run < runs; run++)); do
        [ -z "${fresh:-}" ] || rm -f "$fresh"
        sync
        /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" ||
            { cat "$work/stderr.txt" >&2; return 1; }
        read -r s kib <"$work/time.txt"
        times+=("$s")
        ((kib > peak)) && peak=$kib
    done
    secs=$(printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p")
    mib=$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')
}

"$bin/study-writer" large "$work/large.Dravono" --cases "$cases" --vars 100 --columns

start=$(date +%s%N)
dd if=/dev/zero of="$work/probe" bs=1M count=800 status=none
disk=$(awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.2f", ns / 1e9 }')
rm -f "$work/probe"
echo "disk: 800 MB written in ${disk} s"

failed=0
check() { # label, condition text, awk condition
    if awk "BEGIN { exit !($3) }"; then echo "  $1: met ($2)"; else echo "  $1: NOT met ($2)"; failed=1; fi
}

fresh="$work/copy.KVTstat" measure "$bin/study-copy" "$work/large.Dravono" 1 "$work/copy.KVTstat"
rate=$(awk -v s="$secs" -v c="$cases" 'BEGIN { printf "%.0f", c * 100 * 8 / 1e6 / s }')
printf "%-8s %6s s %7s MiB  %s MB/s\n" copy "$secs" "$mib" "$rate"
check "copy rate" ">= 1000 MB/s" "$rate >= 1000"
check "copy memory" "< 64 MiB" "$mib < 64"
rm -f "$work/copy.KVTstat"

declare -A time
for type in sav dta8 txt por sps sas dta7 sta kvf96 dbf dif dat; do
    mkdir -p "$work/$type"
    measure "$bin/study-export" "$type" "$work/$type/large" "$work/large.Dravono"
    time[$type]=$secs
    printf "%-8s %6s s %7s MiB\n" "$type" "$secs" "$mib"
    check "$type memory" "< 64 MiB" "$mib < 64"
    case $type in
    sav | dta8 | txt) ;;
    *) check "$type time" "<= 3 s" "$secs <= 3"; rm -rf "${work:?}/$type" ;;
    esac
done

# The peers convert the same data: readstat the export's .dta to .sav and its
# .sav to .dta; pandas writes the text export's values, read as doubles.
fresh="$work/readstat.sav" measure readstat "$work/dta8/large.dta" "$work/readstat.sav"
savPeer=$secs
fresh="$work/readstat.dta" measure readstat "$work/sav/large.sav" "$work/readstat.dta"
dtaPeer=$secs
pandas=$("$python" - "$work/pandas.txt" "$work/txt/large.txt" <<'PY'
import sys, time
import pandas as pd
frame = pd.read_csv(sys.argv[2], sep="\t", header=None, dtype="float64")
start = time.perf_counter()
frame.to_csv(sys.argv[1], sep="\t", header=False, index=False)
print(f"{time.perf_counter() - start:.2f}")
PY
)
echo "readstat .dta -> .sav ${savPeer} s; readstat .sav -> .dta ${dtaPeer} s; pandas to_csv ${pandas} s"

# The first 1,000 cases as rows of numbers, read by readstat or from text.
first_rows() {
    set +o pipefail # head stops readstat early
    readstat "$1" - 2>/dev/null | head -1001 | tail -1000 >"$2"
    set -o pipefail
}
first_rows "$work/sav/large.sav" "$work/ours-sav.csv"
first_rows "$work/readstat.sav" "$work/theirs-sav.csv"
first_rows "$work/dta8/large.dta" "$work/ours-dta.csv"
first_rows "$work/readstat.dta" "$work/theirs-dta.csv"
head -1000 "$work/txt/large.txt" | tr '\t' , >"$work/ours-txt.csv"
head -1000 "$work/pandas.txt" | tr '\t' , >"$work/theirs-txt.csv"
same() {
    "$python" -c "
import sys
rows = lambda f: [[float(x) if x else None for x in l.rstrip('\n').split(',')] for l in open(f)]
a, b = rows(sys.argv[1]), rows(sys.argv[2])
print('yes' if a == b and len(a) == 1000 else 'no')" "$1" "$2"
}
echo "same values: .sav $(same "$work/ours-sav.csv" "$work/theirs-sav.csv")," \
    "Stata 8 $(same "$work/ours-dta.csv" "$work/theirs-dta.csv")," \
    "text $(same "$work/ours-txt.csv" "$work/theirs-txt.csv")"

check ".sav time" "${time[sav]} s <= 0.75 x ${savPeer} s" "${time[sav]} <= 0.75 * $savPeer"
check "Stata 8 time" "${time[dta8]} s <= 0.75 x ${dtaPeer} s" "${time[dta8]} <= 0.75 * $dtaPeer"
check "text time" "${time[txt]} s <= 0.15 x ${pandas} s" "${time[txt]} <= 0.15 * $pandas"
exit $failed
