#!/usr/bin/env bash
# Compares every output a user gets of a few ordinary studies, byte for byte,
# between this checkout's build and the build of a base revision:
#   the twelve dataset types of study-export, for every dataset of each study;
#   study-export --ddi and --dublin-core;
#   study-dump --cases 50 --docs --stats --grid 50, and study-dump --pages DIR;
# and the standard output, standard error and exit code of each.
# The studies are written once, by this checkout's study-writer: the sample
# study; 300 cases of codes with value labels ("Grüße – one"); 300 cases of
# two-decimal values weighted by three-decimal weights; the seed corpus's
# study of every variable kind (strings, dates, missing values, categories
# with a hierarchy) and its study of two datasets; and the edge-case study
# (missing-value intervals, "01" beside "1", texts with ü € 日本語).
# Only the sample study and the codes have the column layout that the .sps,
# .sas and fixed ASCII exports need; the others compare their refusal.
# Both builds read the same files and write to the same paths, since the .sps
# and .sas name their data file by its absolute path.
#
# Masked (set to '#' on both sides before comparing), as they hold the time of
# the run and nothing else:
#   .sav  bytes 92-108: the header's creation date and time, "dd Mon yy" "hh:mm:ss"
#   .dta  bytes 91-108: the time stamp "dd Mon yyyy hh:mm" (Stata 8 and 7)
#   .dbf  bytes 1-3:    the date of last update, YY MM DD
#   .por  bytes 477-484 and 487-494 but for the line break: the creation date
#         and time, YYYYMMDD and HHMMSS
# (.dbf and .por take them from the temporary copy the export writes first).
#
#   [BASE_BIN=DIR] [JOBS=N] bench/outputs-vs-build.sh [BASE_REVISION] [BUILD_BIN_DIR]
# BASE_REVISION: default 4ae1e1f, main before this round of export fixes (.sav
# missing ranges, warnings about blank texts, DDI category values): the outputs
# to keep. Its study-export and study-dump are built in
# build-base/COMMIT/ of this checkout (its files and a build folder, kept for
# the next run) with JOBS parallel jobs (default 4), unless BASE_BIN names a
# folder that holds them. BUILD_BIN_DIR: the new side (default build/bin).
# Exit code 0 when every output is identical, 1 when some differ, 2 when a
# build, a study or a tool fails to run.
set -Eeuo pipefail
trap 'echo "outputs-vs-build: failed at line $LINENO" >&2; exit 2' ERR
bin=${2:-build/bin}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
types=(sav por sps sas dta8 dta7 sta kvf96 dbf dif dat txt)

base=${BASE_BIN:-}
if [ -z "$base" ]; then
    commit=$(git rev-parse --verify "${1:-4ae1e1fc2b3b9b2615bd31738cec8cdc80fbc0fc}^{commit}")
    dir=$(git rev-parse --show-toplevel)/build-base/${commit:0:12}
    if [ ! -d "$dir/src" ]; then
        mkdir -p "$dir/src.part"
        git archive "$commit" | tar -x -C "$dir/src.part"
        mv "$dir/src.part" "$dir/src"
    fi
    echo "building $commit in $dir"
    if ! { cmake -S "$dir/src" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVONO_BENCH=OFF &&
        cmake --build "$dir/build" --parallel "${JOBS:-4}" --target study-export study-dump; } >"$work/build.txt" 2>&1; then
        tail -20 "$work/build.txt" >&2
        exit 2
    fi
    base=$dir/build/bin
fi

# The studies, each written once.
studies=(sample labels decimals kinds two-datasets edge)
mkdir "$work/studies" "$work/seeds"
s=$work/studies
"$bin/study-writer" sample "$s/sample.Dravono"
"$bin/study-writer" large "$s/labels.Dravono" --cases 300 --vars 8 --columns --labels
"$bin/study-writer" large "$s/decimals.Dravono" --cases 300 --vars 6 --columns --decimals --weighted
"$bin/study-writer" seeds "$work/seeds"
mv "$work/seeds/variables.Dravono" "$s/kinds.Dravono"
mv "$work/seeds/small.Dravono" "$s/two-datasets.Dravono"
"$bin/study-writer" edge "$s/edge.Dravono"
declare -A datasets
for study in "${studies[@]}"; do
    datasets[$study]=$("$bin/study-dump" "$s/$study.Dravono" | jq -r '.datasets[].id')
done

# Runs a tool into a folder of its own: its standard output, standard error
# and exit code go beside what it writes. A tool that cannot start or dies of
# a signal ends the script.
run() { # folder, command...
    local dir=$1 code=0
    shift
    mkdir -p "$dir"
    "$@" >"$dir/stdout" 2>"$dir/stderr" || code=$?
    echo "$code" >"$dir/exit"
    if [ "$code" -ge 126 ]; then
        echo "outputs-vs-build: exit $code from $*" >&2
        head -c 500 "$dir/stderr" >&2
        exit 2
    fi
}

# Runs every output of every study with the tools of a folder, into
# $work/out, then moves them to $work/SIDE: both sides write to the same paths.
run_side() { # tools folder, side
    local tools=$1 out=$work/out study file dataset type usage
    usage=$("$tools/study-dump" 2>&1 || true)
    for study in "${studies[@]}"; do
        file=$s/$study.Dravono
        for dataset in ${datasets[$study]}; do
            for type in "${types[@]}"; do
                run "$out/$study/$type-$dataset" "$tools/study-export" "$type" "$out/$study/$type-$dataset/$study" \
                    "$file" "$dataset"
            done
        done
        run "$out/$study/ddi" "$tools/study-export" --ddi "$out/$study/ddi/$study.xml" "$file"
        run "$out/$study/dublin-core" "$tools/study-export" --dublin-core "$out/$study/dublin-core/$study.rdf" "$file"
        run "$out/$study/dump" "$tools/study-dump" --cases 50 --docs --stats --grid 50 "$file"
        if [[ $usage == *--pages* ]]; then
            run "$out/$study/pages" "$tools/study-dump" --pages "$out/$study/pages/html" "$file"
        fi
    done
    mv "$out" "$work/$2"
}
run_side "$base" base
run_side "$bin" new

# Sets COUNT bytes of a file from byte OFFSET (from 0) to '#', where it has them.
mask() { # file, offset, count
    [ "$(stat -c %s "$1")" -ge $(($2 + $3)) ] || return 0
    printf '%*s' "$3" '' | tr ' ' '#' | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
while IFS= read -r -d '' file; do
    case $file in
    *.sav) mask "$file" 92 17 ;;
    *.dta) mask "$file" 91 18 ;;
    *.dbf) mask "$file" 1 3 ;;
    *.por) # lines of 80 characters and CR LF: "8/" and the date at bytes 475-484,
        # "6/" and the time at 485-494, around the line break at 490-491
        mask "$file" 477 8 && mask "$file" 487 3 && mask "$file" 492 3 ;;
    esac
done < <(find "$work/base" "$work/new" -type f -print0)

# Text is shown as a diff, anything with a NUL byte as the bytes that differ.
is_text() { [ ! -s "$1" ] || LC_ALL=C grep -qI '' "$1"; }
different=0
while IFS= read -r path; do
    old=$work/base/$path new=$work/new/$path
    if [ ! -e "$old" ] || [ ! -e "$new" ]; then
        echo "$path: only in the $([ -e "$old" ] && echo base || echo new) build"
        different=1
    elif ! cmp -s "$old" "$new"; then
        different=1
        if is_text "$old" && is_text "$new"; then
            echo "$path differs:"
            diff -u --label "base/$path" --label "new/$path" "$old" "$new" | head -20 | sed 's/^/    /' || true
        else
            echo "$path differs ($(stat -c %s "$old") and $(stat -c %s "$new") bytes; offset from 1, octal bytes):"
            cmp -l "$old" "$new" 2>&1 | head -10 | sed 's/^/    /' || true
        fi
    fi
done < <({ (cd "$work/base" && find . -type f) && (cd "$work/new" && find . -type f); } | sed 's|^\./||' | sort -u)

files=$(find "$work/new" -type f | wc -l)
runs=$(find "$work/new" -name exit | wc -l)
if [ $different -eq 0 ]; then
    echo "identical: $files files of $runs runs on ${#studies[@]} studies (base $base, new $bin)"
else
    echo "DIFFERENT (base $base, new $bin)"
fi
exit $different
