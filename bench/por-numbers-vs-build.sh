#!/usr/bin/env bash
# Times the .por export of the build in BUILD_DIR (default build) against a
# base revision built the same way: bench/por-base-build.sh checks BASE_REV
# out in a worktree, kept for the next run, and builds its study-export with
# BUILD_DIR's build type, compiler and flags; builds of other types are not
# compared (exit 2). For each kind of value, a study of this build's
# study-writer (large --numbers KIND), of cases x numeric variables:
#   weights         300,000 x 5 full-precision weights, 0.2 + 3U
#   uniform         300,000 x 5 doubles uniform in [0.3, 2.5)
#   doubles         300,000 x 5 doubles of every bit pattern (finite)
#   big-wholes      300,000 x 5 whole numbers from 2^53 to 2^1014
#   decimals        300,000 x 1 values of two decimals, 0 to 199.99 (--decimals;
#                   with FULL=1 10^6 cases x 20 variables)
#   subnormals      300,000 x 1 subnormals of 1 to 52 bits and normals below 1.5e-300
#   band-966        300,000 x 1 values in [2^-966, 2^-962)
#   top-subnormals  300,000 x 1 subnormals with the top bit set
#   lowest-normals  300,000 x 1 normals of biased exponent 1 to 3
#   near-max        300,000 x 1 values of biased exponent 2046 and -DBL_MAX
#   decimals-ulps   300,000 x 1 two-decimal values moved 1 to 3 ulps
#   one-ulps        300,000 x 1 values 1 to 1,000 ulps from 1
# is exported by the base and this build in turns (base, this, base, this,
# ...), each pinned to core CPU (default 1), one pair not counted first and
# RUNS pairs (default 5, at least 5) counted. Prints per kind each side's
# median user time, the median of the ratios this/base pair by pair and their
# spread (least to greatest), the size of each .por, and the count of numbers
# in each that do not round back to the stored double (read exactly, then
# rounded to nearest; the stored doubles come from the .txt export, which
# writes each in the shortest digits that round back). Targets this/base:
# decimals 1.15, weights, uniform, doubles and big-wholes 1.3, subnormals 2,
# each band 3; a kind that misses its target is named NOT met, and the exit
# status is 1. SCALE (default 1) multiplies the case counts: an export of
# 300,000 values of a cheap kind takes under 0.1 s of user time, whose ratios
# pair by pair spread by up to half their median, at SCALE=5 by about a fifth
# (on an 8-core AMD EPYC host). KINDS names the kinds to time (default all);
# BASE_WORK, BASE_BUILD_TYPE, BUILD_CPUS and JOBS are bench/por-base-build.sh's.
#
#   [RUNS=N] [CPU=N] [FULL=1] [SCALE=X] [KINDS="doubles ..."] [BASE_WORK=DIR] [BUILD_CPUS=LIST] [JOBS=N] \
#       bench/por-numbers-vs-build.sh BASE_REV [BUILD_DIR]
set -euo pipefail
rev=${1:?usage: bench/por-numbers-vs-build.sh BASE_REV [BUILD_DIR]}
build=$(realpath "${2:-build}")
runs=${RUNS:-5}
cpu=${CPU:-1}
here=$(dirname "$0")
if ((runs < 5)); then
    echo "RUNS=$runs: at least 5 pairs are counted" >&2
    exit 2
fi

. "$here/por-base-build.sh"
por_base_build "$rev" "$build"
bin=$build/bin
base=$base_build/bin
echo "base $rev ($base_build) against $(build_revision "$build") ($build), both $build_type, $cxx $cxx_flags"
host_line
echo "pinned to core $cpu; $runs pairs counted; user seconds"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Counts the numbers of a .por ($1) that do not round back to the values of a
# .txt ($2), for a dataset of numeric variables only.
count_inexact() { python3 "$here/por_numbers.py" inexact "$1" "$2"; }

median() { printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"; }

# Runs one .por export with the tools in $1 into $work/$2.por; sets $s to its
# user time.
run_once() { # bin dir, side
    local TIMEFORMAT=%U
    rm -f "$work/$2.por"
    s=$({ time taskset -c "$cpu" "$1/study-export" por "$work/$2" "$work/s.Dravono" >/dev/null 2>"$work/$2.err"; } 2>&1)
}

failed=0
missed=()
row="%-15s %10s %7s %7s %6s %13s %6s %11s %11s %9s %9s\n"
printf "$row" kind values base this ratio "ratio spread" target "base bytes" "this bytes" "inexact:b" "inexact:t"
for kind in ${KINDS:-weights uniform doubles big-wholes decimals subnormals band-966 top-subnormals lowest-normals \
    near-max decimals-ulps one-ulps}; do
    cases=300000 vars=1
    case $kind in
    decimals)
        target=1.15
        if [ "${FULL:-0}" = 1 ]; then
            cases=1000000 vars=20
        fi
        ;;
    weights | uniform | doubles | big-wholes) target=1.3 vars=5 ;;
    subnormals) target=2 ;;
    *) target=3 ;;
    esac
    cases=$(awk -v n=$cases -v x="${SCALE:-1}" 'BEGIN { printf "%d", n * x }')
    if [ "$kind" = decimals ]; then
        "$bin/study-writer" large "$work/s.Dravono" --cases $cases --vars $vars --decimals
    else
        "$bin/study-writer" large "$work/s.Dravono" --cases $cases --vars $vars --numbers "$kind"
    fi
    "$bin/study-export" txt "$work/stored" "$work/s.Dravono" >/dev/null
    run_once "$base" base
    run_once "$bin" this
    a=() b=() r=()
    for ((run = 0; run < runs; run++)); do
        run_once "$base" base
        a+=("$s")
        run_once "$bin" this
        b+=("$s")
        r+=("$(awk -v x="$s" -v y="${a[-1]}" 'BEGIN { printf "%.2f", x / y }')")
    done
    ratio=$(median "${r[@]}")
    spread="$(printf '%s\n' "${r[@]}" | sort -g | head -n 1)-$(printf '%s\n' "${r[@]}" | sort -g | tail -n 1)"
    printf "$row" "$kind" "$cases x $vars" "$(median "${a[@]}")" "$(median "${b[@]}")" "$ratio" "$spread" "$target" \
        "$(stat -c %s "$work/base.por")" "$(stat -c %s "$work/this.por")" \
        "$(count_inexact "$work/base.por" "$work/stored.txt")" "$(count_inexact "$work/this.por" "$work/stored.txt")"
    if ! awk -v x="$ratio" -v t="$target" 'BEGIN { exit !(x <= t) }'; then
        missed+=("$kind: NOT met, $ratio x base (target at most $target x)")
        failed=1
    fi
done
host_line
for line in "${missed[@]}"; do
    echo "$line"
done
exit $failed
