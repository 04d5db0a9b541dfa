#!/usr/bin/env bash
# Runs one damaged or hostile study through the command-line tools and the
# reader, each under a time limit and (outside sanitizer builds) an
# address-space limit. Every run must end with exit code 0 (a result) or 2
# (the study refused), never by a signal, a crash report or the limits; a
# study that must be read (HOSTILE_MUST_READ=1) only with exit code 0.
#
# usage: hostile-study.sh BIN_DIR KIND MEMORY_KB [STEP...]
#   MEMORY_KB  address-space limit of each run; 0 for none
#   STEP       stats docs pages grid export ddi copy reader reader-ddi
#              (default: all but reader-ddi)
# HOSTILE_READER_DDI names the program that runs the reader's Export DDI
# command (reader-ddi-run), which the step reader-ddi needs.
set -uo pipefail

bin=$1 kind=$2 memory=$3
shift 3
steps=("$@")
[ ${#steps[@]} -eq 0 ] && steps=(stats docs pages grid export ddi copy reader)
seconds=${HOSTILE_SECONDS:-20}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
study="$work/$kind.Dravono"
"$bin/study-writer" hostile "$kind" "$study" || { echo "cannot write the $kind study"; exit 1; }

failed=0
# Runs a command under the limits; $1 names the step.
bounded() {
    local step=$1
    shift
    local started=$SECONDS
    (
        [ "$memory" -gt 0 ] && ulimit -v "$memory"
        exec timeout -s KILL "$seconds" "$@"
    ) >"$work/out" 2>"$work/err"
    local code=$?
    local message
    message=$(head -c 300 "$work/err" | tr '\n' ' ')
    if [ $code -ne 0 ] && { [ $code -ne 2 ] || [ "${HOSTILE_MUST_READ:-0}" = 1 ]; }; then
        echo "FAIL $kind $step: exit $code after $((SECONDS - started)) s: $message"
        failed=1
    else
        echo "ok   $kind $step: exit $code after $((SECONDS - started)) s $message"
    fi
    rm -rf "$work/out" "$work/err" "$work/pages" "$work/export".* "$work/copy.kvf"
}

# The reader opens the study as given on its command line and is asked to
# close once it is done with it: when it has used no processor time for two
# seconds (it waits in its message loop, the study shown or refused; the
# splash window's wait at start is one second), or when
# only the close bound is left of its time limit. A failure while it works
# on the study thus shows as its exit code, however late it comes; a close
# request must end it, at work or not. The reader itself stops within a
# second; the bound leaves room for a sanitizer build on a loaded machine.
close_bound=10
# Processor time (user and system, in clock ticks) used so far by a process.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }
# The reader started under timeout: the child of the timeout process PID that
# runs the reader's program file; nothing until timeout has started it. Any
# other child (of the subshell before it became timeout, or of timeout before
# it ran the reader) is not the reader, and a close request sent there would
# be lost.
program=$(readlink -f "$bin/DravonoDataReader")
reader_of() {
    local child
    for child in $(pgrep -P "$1" 2>/dev/null); do
        if [ "$(readlink "/proc/$child/exe" 2>/dev/null)" = "$program" ]; then
            echo "$child"
            return
        fi
    done
}
reader() {
    local started=$SECONDS
    mkdir -p "$work/config" "$work/runtime" && chmod 700 "$work/runtime"
    (
        [ "$memory" -gt 0 ] && ulimit -v "$memory"
        export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
        exec timeout -s KILL "$seconds" "$bin/DravonoDataReader" "$study"
    ) >"$work/out" 2>"$work/err" &
    local pid=$!
    local reader="" last=-1 ticks idle=0
    local latest=$((seconds > close_bound + 3 ? seconds - close_bound : 3))
    while [ $((SECONDS - started)) -lt $latest ] && kill -0 $pid 2>/dev/null; do
        sleep 0.2
        [ -z "$reader" ] && reader=$(reader_of $pid)
        [ -z "$reader" ] && continue
        ticks=$(cpu_ticks "$reader")
        [ -z "$ticks" ] && break
        if [ "$ticks" = "$last" ]; then
            idle=$((idle + 1))
            [ $idle -ge 10 ] && break
        else
            idle=0
            last=$ticks
        fi
    done
    [ -z "$reader" ] && reader=$(reader_of $pid)
    # A reader that has ended by itself is not asked: its end says what failed.
    local asked=$SECONDS when=""
    if kill -0 $pid 2>/dev/null; then
        if [ -n "$reader" ]; then
            kill -TERM $reader 2>/dev/null
        else
            when="never seen running, so never asked to close"
        fi
    else
        when="by itself after $((asked - started)) s, before the close request"
    fi
    wait $pid
    local code=$?
    [ -z "$when" ] && when="$((SECONDS - asked)) s after the close request"
    local message
    message=$(head -c 300 "$work/err" | tr '\n' ' ')
    if [ $code -ne 0 ] || [ $((SECONDS - asked)) -gt $close_bound ]; then
        echo "FAIL $kind reader: exit $code, $when: $message"
        failed=1
    else
        echo "ok   $kind reader: exit $code after $((SECONDS - started)) s"
    fi
}

for step in "${steps[@]}"; do
    case $step in
    stats | docs | grid)
        args=(--"$step")
        [ "$step" = grid ] && args=(--grid 5)
        bounded "$step" "$bin/study-dump" "${args[@]}" "$study"
        ;;
    pages) bounded pages "$bin/study-dump" --pages "$work/pages" "$study" ;;
    export) bounded export "$bin/study-export" sav "$work/export" "$study" ;;
    ddi) bounded ddi "$bin/study-export" --ddi "$work/export.xml" "$study" ;;
    copy) bounded copy "$bin/study-copy" "$study" 1 "$work/copy.kvf" ;;
    reader) reader ;;
    reader-ddi)
        mkdir -p "$work/config" "$work/runtime" && chmod 700 "$work/runtime"
        bounded reader-ddi env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" \
            XDG_RUNTIME_DIR="$work/runtime" "${HOSTILE_READER_DDI:?names no reader-ddi-run}" "$study" "$work/export.xml"
        ;;
    *) echo "unknown step $step"; exit 1 ;;
    esac
done
exit $failed
