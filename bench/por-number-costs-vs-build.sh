#!/usr/bin/env bash
# What the .por number writer alone costs value by value, in the build in
# BUILD_DIR (default build) and in a base revision built the same way
# (bench/por-base-build.sh, as bench/por-numbers-vs-build.sh builds it).
# bench/por_number_costs.cpp, compiled by one command line with BUILD_DIR's
# compiler and flags against each side's export library, times each value of
# each kind of bench/por-numbers-vs-build.sh (COUNT values, default 20,000,
# the first of that script's studies, read from the .txt export of a study of
# this build's study-writer), REPEATS times (default 20), the least time
# counting. Base and this run one after the other, pinned to core CPU
# (default 1). Prints per kind, side by side: the median cost of a value, the
# 99.9th percentile, a column of all the values and a column of each side's
# 1,000 dearest (per value), and each side's five dearest values (%a and
# %.17g) with their cost.
#
#   [COUNT=N] [REPEATS=N] [CPU=N] [KINDS="band-966 ..."] [BASE_WORK=DIR] [BUILD_CPUS=LIST] [JOBS=N] \
#       bench/por-number-costs-vs-build.sh BASE_REV [BUILD_DIR]
set -euo pipefail
rev=${1:?usage: bench/por-number-costs-vs-build.sh BASE_REV [BUILD_DIR]}
build=$(realpath "${2:-build}")
count=${COUNT:-20000}
repeats=${REPEATS:-20}
cpu=${CPU:-1}
here=$(realpath "$(dirname "$0")")

. "$here/por-base-build.sh"
por_base_build "$rev" "$build"
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tool against the sources and libraries of one build: $1 its sources, $2
# its build folder, $3 the program.
compile() {
    # shellcheck disable=SC2086 # the flags are words
    "$cxx" $cxx_flags -std=c++20 -I"$1/src" "$here/por_number_costs.cpp" -o "$3" \
        -Wl,--start-group $(find "$2/src" -name 'lib*.a') -Wl,--end-group
}
compile "$base_src" "$base_build" "$work/base-costs"
compile "$(cache_value "$build" CMAKE_HOME_DIRECTORY)" "$build" "$work/this-costs"

echo "base $rev ($base_build) against $(build_revision "$build") ($build), both $build_type, $cxx $cxx_flags"
host_line
echo "pinned to core $cpu; each value written $repeats times, the least time counting; nanoseconds"
for kind in ${KINDS:-weights uniform doubles big-wholes decimals subnormals band-966 top-subnormals lowest-normals \
    near-max decimals-ulps one-ulps}; do
    if [ "$kind" = decimals ]; then
        "$bin/study-writer" large "$work/s.Dravono" --cases "$count" --vars 1 --decimals
    else
        "$bin/study-writer" large "$work/s.Dravono" --cases "$count" --vars 1 --numbers "$kind"
    fi
    "$bin/study-export" txt "$work/values" "$work/s.Dravono" >/dev/null
    taskset -c "$cpu" "$work/base-costs" --repeats "$repeats" "$work/values.txt" >"$work/base.out"
    taskset -c "$cpu" "$work/this-costs" --repeats "$repeats" "$work/values.txt" >"$work/this.out"
    echo
    echo "$kind: $(sed -n 's/^values //p' "$work/this.out") values"
    printf "  %-26s %10s %10s %9s\n" "" base this this/base
    for key in median:"median a value" p999:"99.9th percentile" column:"a column, per value" \
        dearest1000:"the dearest 1,000, per value"; do
        x=$(sed -n "s/^${key%%:*} //p" "$work/base.out")
        y=$(sed -n "s/^${key%%:*} //p" "$work/this.out")
        printf "  %-26s %10s %10s %9s\n" "${key#*:}" "$x" "$y" "$(awk -v x="$x" -v y="$y" 'BEGIN { printf "%.2f", y / x }')"
    done
    for side in base this; do
        echo "  dearest, $side:"
        sed -n 's/^dear \([^ ]*\) \([^ ]*\) \(.*\)/    \1 (\2) \3 ns/p' "$work/$side.out"
    done
done
echo
host_line
