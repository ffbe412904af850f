#!/bin/sh
# Runs every benchmark program given, each to its end whatever became of the
# ones before it, and exits with 1 at the end when any failed (a crash, or a
# benchmark that reported an error), naming them.
#   run_benchmarks.sh [xvfb:]<program>...
# A program given as xvfb:<program> runs on an X display of its own
# (xvfb-run), as the benchmarks that replay their frames with glretrace must.
set -u
failed=""
for bench in "$@"; do
    program=${bench#xvfb:}
    if [ "$program" != "$bench" ]; then
        xvfb-run -a -s "-screen 0 1280x1024x24" "$program"
    else
        "$program"
    fi
    code=$?
    [ "$code" -eq 0 ] || failed="$failed $(basename "$program") (exit code $code)"
done
if [ -n "$failed" ]; then
    echo "benchmarks that failed:$failed" >&2
    exit 1
fi
