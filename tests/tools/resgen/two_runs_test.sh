#!/bin/sh
# resgen twice, each into a fresh folder: the same files with the same bytes.
#   two_runs_test.sh <resgen> <sample-data>
set -eu
resgen=$1 data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$resgen" "$data" "$work/a" >/dev/null
"$resgen" "$data" "$work/b" >/dev/null
diff -r "$work/a" "$work/b"
echo "both runs wrote the same $(find "$work/a" -type f | wc -l) files"
