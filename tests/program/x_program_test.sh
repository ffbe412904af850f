#!/bin/sh
# Runs corvantis-bench on the X display of xvfb-run, in a run folder that
# resgen lays out afresh, drives it through one scenario and checks that it
# ends with exit code 0. Leaks are the unit tests' to find: on X, Mesa's
# driver is unloaded before LeakSanitizer looks, and what it left shows as
# leaks of an unknown module.
#   x_program_test.sh <scenario> <resgen> <sample-data> <program> <x-window>
# Scenarios:
#   close-on-logo   the window manager's close message while the first logo plays
set -eu
scenario=$1 resgen=$2 data=$3 program=$4 xwindow=$5

run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
"$resgen" "$data" "$run" >/dev/null
cp "$program" "$run/corvantis-bench"
cd "$run"

ASAN_OPTIONS=detect_leaks=0 ./corvantis-bench &
pid=$!

# Each step kills the program when it fails, so that the test ends at once.
step() {
    "$@" || { echo "failed: $*" >&2; kill -9 "$pid" 2>/dev/null || true; }
}

step "$xwindow" wait Corvantis 60
case $scenario in
close-on-logo)
    sleep 0.5
    step "$xwindow" close Corvantis 5
    ;;
*)
    step false "unknown scenario $scenario"
    ;;
esac

# A program that does not end within two minutes is killed, and fails.
waited=0
while kill -0 "$pid" 2>/dev/null; do
    sleep 0.2
    waited=$((waited + 1))
    [ "$waited" -lt 600 ] || { echo "corvantis-bench did not end" >&2; kill -9 "$pid"; }
done
code=0
wait "$pid" || code=$?
if [ "$code" -ne 0 ]; then
    echo "corvantis-bench ended with exit code $code" >&2
    exit 1
fi
echo "corvantis-bench ended with exit code 0"
