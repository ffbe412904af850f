#!/bin/sh
# The bench target's runner: every program runs, in order, whatever became of
# the ones before it (a crash, an error exit), and the runner then fails,
# naming each one that failed; with none failed it succeeds.
#   run_benchmarks_test.sh <run_benchmarks.sh>
set -eu
runner=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for name in crashes fails passes; do
    code=0
    [ "$name" = crashes ] && code=134
    [ "$name" = fails ] && code=1
    printf '#!/bin/sh\necho %s >>"%s/ran"\nexit %s\n' "$name" "$dir" "$code" >"$dir/$name"
    chmod +x "$dir/$name"
done

if sh "$runner" "$dir/crashes" "$dir/fails" "$dir/passes" 2>"$dir/errors"; then
    echo "the runner succeeded although two programs failed" >&2
    exit 1
fi
[ "$(cat "$dir/ran")" = "crashes
fails
passes" ] || { echo "not every program ran in order: $(cat "$dir/ran")" >&2; exit 1; }
grep -q "crashes (exit code 134) fails (exit code 1)$" "$dir/errors" ||
    { echo "the failed programs are not named: $(cat "$dir/errors")" >&2; exit 1; }

rm "$dir/ran"
sh "$runner" "$dir/passes" "$dir/passes" || { echo "the runner failed although none failed" >&2; exit 1; }
[ "$(cat "$dir/ran")" = "passes
passes" ] || { echo "the programs did not run: $(cat "$dir/ran")" >&2; exit 1; }
echo "every benchmark ran; the runner failed exactly when one did"
