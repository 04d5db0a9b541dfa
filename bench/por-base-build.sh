# shellcheck shell=bash
# Sourced by the .por number benches: the tools of a base revision built the
# way a build under test is, so that a ratio of their times is the writers'.
#
# por_base_build BASE_REV BUILD_DIR checks BASE_REV out in a git worktree
# under $BASE_WORK (default /tmp/por-base-<commit>), kept for the next run,
# configures it with BUILD_DIR's CMAKE_BUILD_TYPE, CMAKE_CXX_COMPILER,
# CMAKE_CXX_FLAGS and CMAKE_CXX_FLAGS_<TYPE>, without the Qt programs and the
# benchmarks where the revision has those options, and builds its
# study-export (and so its export library), then BUILD_DIR's study-writer and
# study-export (under taskset -c $BUILD_CPUS where set, $JOBS jobs where set).
# Exits 2 where BUILD_DIR has no build type, where BASE_BUILD_TYPE names
# another, or where the two builds' caches differ in type, flags or compiler.
# Sets base_build (the base's build folder), base_src (its sources),
# build_type, cxx and cxx_flags (the flags of every compile).

# The value of a CMake cache entry ($2) of a build folder ($1).
cache_value() { sed -n "s/^$2:[A-Za-z]*=//p" "$1/CMakeCache.txt" | head -n 1; }

por_base_build() { # base rev, build dir
    local rev=$1 build=$2
    if [ ! -f "$build/CMakeCache.txt" ]; then
        echo "$build: no CMakeCache.txt; configure the build under test first" >&2
        exit 2
    fi
    build_type=$(cache_value "$build" CMAKE_BUILD_TYPE)
    if [ -z "$build_type" ]; then
        echo "$build has no CMAKE_BUILD_TYPE: a base built the same way cannot be made; refusing to compare" >&2
        exit 2
    fi
    if [ "${BASE_BUILD_TYPE:-$build_type}" != "$build_type" ]; then
        echo "refusing to compare: the base would be built $BASE_BUILD_TYPE, $build is $build_type" >&2
        exit 2
    fi
    local type_flags=CMAKE_CXX_FLAGS_${build_type^^}
    cxx=$(cache_value "$build" CMAKE_CXX_COMPILER)
    cxx_flags="$(cache_value "$build" CMAKE_CXX_FLAGS) $(cache_value "$build" "$type_flags")"

    local repo commit
    repo=$(git -C "$(dirname "${BASH_SOURCE[0]}")" rev-parse --show-toplevel)
    commit=$(git -C "$repo" rev-parse --verify --quiet "$rev^{commit}") || {
        echo "$rev: no such revision" >&2
        exit 2
    }
    local work=${BASE_WORK:-/tmp/por-base-${commit:0:12}}
    base_src=$work/src
    base_build=$work/build
    if [ -d "$base_src" ]; then
        if [ "$(git -C "$base_src" rev-parse HEAD)" != "$commit" ]; then
            echo "$base_src holds another revision than $rev; give another BASE_WORK" >&2
            exit 2
        fi
    else
        mkdir -p "$work"
        # --force: a worktree whose folder went with the rest of /tmp is still registered.
        git -C "$repo" worktree add --quiet --force --detach "$base_src" "$commit" >/dev/null
    fi

    local args=(-S "$base_src" -B "$base_build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type"
        -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$(cache_value "$build" CMAKE_CXX_FLAGS)"
        -D"$type_flags=$(cache_value "$build" "$type_flags")")
    local option
    for option in DRAVONO_GUI DRAVONO_BENCH; do
        if git -C "$repo" show "$commit:CMakeLists.txt" | grep -q "option($option "; then
            args+=("-D$option=OFF")
        fi
    done
    cmake "${args[@]}" >"$work/configure.log" || {
        echo "configuring $rev failed: $work/configure.log" >&2
        exit 2
    }
    local entry
    for entry in CMAKE_BUILD_TYPE CMAKE_CXX_COMPILER CMAKE_CXX_FLAGS "$type_flags"; do
        if [ "$(cache_value "$base_build" "$entry")" != "$(cache_value "$build" "$entry")" ]; then
            echo "refusing to compare: $entry is '$(cache_value "$base_build" "$entry")' in the base ($base_build)" \
                "and '$(cache_value "$build" "$entry")' in $build" >&2
            exit 2
        fi
    done

    local pin=()
    if [ -n "${BUILD_CPUS:-}" ]; then
        pin=(taskset -c "$BUILD_CPUS")
    fi
    "${pin[@]}" cmake --build "$base_build" --target study-export ${JOBS:+--parallel "$JOBS"} >"$work/build.log" || {
        echo "building $rev failed: $work/build.log" >&2
        exit 2
    }
    "${pin[@]}" cmake --build "$build" --target study-writer study-export ${JOBS:+--parallel "$JOBS"} \
        >"$work/build-this.log" || {
        echo "building $build failed: $work/build-this.log" >&2
        exit 2
    }
}

# The build under test's revision, with "+changes" where its work tree differs.
build_revision() { # build dir
    local home
    home=$(cache_value "$1" CMAKE_HOME_DIRECTORY)
    echo "$(git -C "$home" rev-parse --short HEAD)$(git -C "$home" diff --quiet HEAD -- || echo +changes)"
}

# The processor and the load averages of the host, to read timings by: other
# processors (subnormals cost some far more than others) and other loads give
# other ratios.
host_line() {
    echo "host: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1), $(nproc) cores," \
        "load averages $(cut -d ' ' -f 1-3 /proc/loadavg)"
}
