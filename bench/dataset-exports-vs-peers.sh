#!/usr/bin/env bash
# Times every dataset export (temporary copy included, through study-export)
# and the copy alone (study-copy), with each one's peak memory, against the
# peers doing the same job in the same run, on two shapes of study:
#
# tall: CASES x 100 (default 1,000,000 cases)
#   .sav      <= 0.75 x readstat converting the same data .dta -> .sav
#   Stata 8   <= 0.75 x readstat converting the same data .sav -> .dta
#   tab text  <= 0.15 x pandas to_csv of the same values
#   other types <= 3 s (the line "disk" says how fast the machine writes 800 MB)
#   the copy  >= 1,000 MB/s of case values (cases x 100 x 8 bytes)
# wide: 2,000 x 20,000, and 2,000 x 10,000 beside it, with the types whose
# wide times are tracked: .sav, Stata 8, text, .por, .sta, DIF and kvf96
# (a dBase table cannot hold that many fields)
#   .sav and Stata 8 against readstat as above
#   the copy  <= 0.5 s; every other type <= 2.5 s
#   the 20,000-variable run <= 2.1 x the 10,000-variable run, for the copy
#   and every type
# and on every run: peak resident memory < 64 MB.
#
# The values of the first cases (1,000 of the tall shape, 100 of the wide
# ones, every variable) are compared with the peers' files; a value that
# differs fails the script like a target that is not met.
#
# Every time is the median of RUNS runs (default 3); the two wide studies
# take turns run by run, so that their ratio is measured under the same load.
# SHAPES chooses the shapes (default "tall wide").
#
#   [RUNS=N] [SHAPES="tall wide"] bench/dataset-exports-vs-peers.sh [BUILD_BIN_DIR] [CASES]
set -euo pipefail
bin=${1:-build/bin}
cases=${2:-1000000}
shapes=${SHAPES:-tall wide}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python=/usr/bin/python3
allTypes=(sav dta8 txt por sps sas dta7 sta kvf96 dbf dif dat)
wideTypes=(sav dta8 txt por sta dif kvf96)

# Runs a command once; sets $s (its wall time) and $kib (its peak resident
# KiB). Each run starts from a flushed disk, so one run's writeback is not
# charged to the next, and with $fresh set that file (an output the command
# will not overwrite) is removed first.
runs=${RUNS:-3}
run_once() {
    local start
    [ -z "${fresh:-}" ] || rm -f "$fresh"
    sync
    # time(1) gives the peak memory; its wall time has only two decimals,
    # too coarse for the copy of a wide study (0.1 s), so the clock is read here.
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" ||
        { cat "$work/stderr.txt" >&2; return 1; }
    s=$(awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.3f", ns / 1e9 }')
    read -r kib <"$work/time.txt"
}

failed=0
check() { # label, condition text, awk condition
    if awk "BEGIN { exit !($3) }"; then echo "  $1: met ($2)"; else echo "  $1: NOT met ($2)"; failed=1; fi
}

# The first N cases as rows of numbers, read by readstat.
first_rows() { # file, output, N
    set +o pipefail # head stops readstat early
    readstat "$1" - 2>/dev/null | head -$(($3 + 1)) | tail -"$3" >"$2"
    set -o pipefail
}
# Fails the script unless both files hold the same N rows of values.
require_same() { # label, ours, theirs, N
    if "$python" -c "
import sys
rows = lambda f: [[float(x) if x else None for x in l.rstrip('\n').split(',')] for l in open(f)]
a, b = rows(sys.argv[1]), rows(sys.argv[2])
sys.exit(0 if a == b and len(a) == int(sys.argv[3]) else 1)" "$2" "$3" "$4"; then
        echo "  $1 values: same as the peer's (first $4 cases)"
    else
        echo "  $1 values: DIFFER from the peer's (first $4 cases)"
        failed=1
    fi
}

declare -A time
# Runs item (copy, an export type, savPeer or dtaPeer: readstat's conversion
# of our .dta to .sav, or of our .sav to .dta) once on the study of shape name.
run_item() { # name, item
    local dir="$work/$1"
    case $2 in
    copy) fresh="$dir/copy.KVTstat" run_once "$bin/study-copy" "$dir/study.Dravono" 1 "$dir/copy.KVTstat" ;;
    savPeer) fresh="$dir/readstat.sav" run_once readstat "$dir/dta8/large.dta" "$dir/readstat.sav" ;;
    dtaPeer) fresh="$dir/readstat.dta" run_once readstat "$dir/sav/large.sav" "$dir/readstat.dta" ;;
    *)
        mkdir -p "$dir/$2"
        fresh="" run_once "$bin/study-export" "$2" "$dir/$2/large" "$dir/study.Dravono"
        ;;
    esac
}

# Times item on every shape named: the shapes take turns run by run, so a
# busy spell of the host slows them alike and their ratio holds. Sets
# time[NAME.ITEM] to the median of $runs runs and prints it with the largest
# peak memory; the copy and the exports must stay under 64 MiB.
measure_item() { # item, names...
    local item=$1 name run peak
    shift
    declare -A samples=() peaks=()
    for ((run = 0; run < runs; run++)); do
        for name in "$@"; do
            run_item "$name" "$item"
            samples[$name]+="$s "
            peak=${peaks[$name]:-0}
            ((kib > peak)) && peaks[$name]=$kib
        done
    done
    for name in "$@"; do
        time[$name.$item]=$(printf '%s\n' ${samples[$name]} | sort -g | sed -n "$(((runs + 1) / 2))p")
        mib=$(awk -v k="${peaks[$name]}" 'BEGIN { printf "%.1f", k / 1024 }')
        printf "%-8s %-7s %7s s %7s MiB\n" "$item" "$name" "${time[$name.$item]}" "$mib"
        case $item in
        *Peer) ;;
        *) check "$item $name memory" "< 64 MiB" "$mib < 64" ;;
        esac
    done
}

# Writes the study of each shape (name:cases:variables), times the copy and
# every export of them and readstat's two conversions of the same data, and
# compares the values of the first $rows cases. Keeps the .sav, .dta and .txt
# exports in $work/NAME. The types are those of the array $types.
run_shapes() { # cases compared, shapes...
    local rows=$1 spec name n vars names=() type
    shift
    for spec in "$@"; do
        IFS=: read -r name n vars <<<"$spec"
        names+=("$name")
        mkdir -p "$work/$name"
        echo "== $name: $n cases x $vars variables"
        "$bin/study-writer" large "$work/$name/study.Dravono" --cases "$n" --vars "$vars" --columns
    done

    measure_item copy "${names[@]}"
    for name in "${names[@]}"; do rm -f "$work/$name/copy.KVTstat"; done
    for type in "${types[@]}"; do
        measure_item "$type" "${names[@]}"
        case $type in
        sav | dta8 | txt) ;;
        *) for name in "${names[@]}"; do rm -rf "${work:?}/$name/$type"; done ;;
        esac
    done
    measure_item savPeer "${names[@]}"
    measure_item dtaPeer "${names[@]}"

    for name in "${names[@]}"; do
        local dir="$work/$name"
        echo "$name: readstat .dta -> .sav ${time[$name.savPeer]} s; readstat .sav -> .dta ${time[$name.dtaPeer]} s"
        first_rows "$dir/sav/large.sav" "$dir/ours-sav.csv" "$rows"
        first_rows "$dir/readstat.sav" "$dir/theirs-sav.csv" "$rows"
        first_rows "$dir/dta8/large.dta" "$dir/ours-dta.csv" "$rows"
        first_rows "$dir/readstat.dta" "$dir/theirs-dta.csv" "$rows"
        require_same "$name .sav" "$dir/ours-sav.csv" "$dir/theirs-sav.csv" "$rows"
        require_same "$name Stata 8" "$dir/ours-dta.csv" "$dir/theirs-dta.csv" "$rows"
        rm -f "$dir/readstat.sav" "$dir/readstat.dta" "$dir/study.Dravono"
    done
}

# .sav and Stata 8 of a shape against readstat in the same run.
check_peer_ratios() { # name
    check ".sav time" "${time[$1.sav]} s <= 0.75 x ${time[$1.savPeer]} s" "${time[$1.sav]} <= 0.75 * ${time[$1.savPeer]}"
    check "Stata 8 time" "${time[$1.dta8]} s <= 0.75 x ${time[$1.dtaPeer]} s" \
        "${time[$1.dta8]} <= 0.75 * ${time[$1.dtaPeer]}"
}

start=$(date +%s%N)
dd if=/dev/zero of="$work/probe" bs=1M count=800 status=none
disk=$(awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.2f", ns / 1e9 }')
rm -f "$work/probe"
echo "disk: 800 MB written in ${disk} s"

for shape in $shapes; do
    case $shape in
    tall)
        types=("${allTypes[@]}")
        run_shapes 1000 "tall:$cases:100"
        # pandas writes the text export's values, read as doubles.
        pandas=$("$python" - "$work/pandas.txt" "$work/tall/txt/large.txt" <<'PY'
import sys, time
import pandas as pd
frame = pd.read_csv(sys.argv[2], sep="\t", header=None, dtype="float64")
start = time.perf_counter()
frame.to_csv(sys.argv[1], sep="\t", header=False, index=False)
print(f"{time.perf_counter() - start:.2f}")
PY
        )
        echo "pandas to_csv ${pandas} s"
        head -1000 "$work/tall/txt/large.txt" | tr '\t' , >"$work/ours-txt.csv"
        head -1000 "$work/pandas.txt" | tr '\t' , >"$work/theirs-txt.csv"
        rm -f "$work/pandas.txt"
        require_same "text" "$work/ours-txt.csv" "$work/theirs-txt.csv" 1000

        rate=$(awk -v s="${time[tall.copy]}" -v c="$cases" 'BEGIN { printf "%.0f", c * 100 * 8 / 1e6 / s }')
        check "copy rate" "$rate MB/s >= 1000 MB/s" "$rate >= 1000"
        for type in "${types[@]}"; do
            case $type in
            sav | dta8 | txt) ;;
            *) check "$type time" "${time[tall.$type]} s <= 3 s" "${time[tall.$type]} <= 3" ;;
            esac
        done
        check_peer_ratios tall
        check "text time" "${time[tall.txt]} s <= 0.15 x ${pandas} s" "${time[tall.txt]} <= 0.15 * $pandas"
        rm -rf "${work:?}/tall"
        ;;
    wide)
        types=("${wideTypes[@]}")
        run_shapes 100 wide10:2000:10000 wide20:2000:20000
        rm -rf "${work:?}/wide10" "${work:?}/wide20"
        check "copy time" "${time[wide20.copy]} s <= 0.5 s" "${time[wide20.copy]} <= 0.5"
        for type in "${types[@]}"; do
            case $type in
            sav | dta8) ;;
            *) check "$type time" "${time[wide20.$type]} s <= 2.5 s" "${time[wide20.$type]} <= 2.5" ;;
            esac
        done
        check_peer_ratios wide20
        # Twice the variables may cost at most 2.1 times the time.
        for item in copy "${types[@]}"; do
            check "$item 20,000 / 10,000 variables" "${time[wide20.$item]} s <= 2.1 x ${time[wide10.$item]} s" \
                "${time[wide20.$item]} <= 2.1 * ${time[wide10.$item]}"
        done
        ;;
    *)
        echo "unknown shape $shape" >&2
        exit 1
        ;;
    esac
done
exit $failed
