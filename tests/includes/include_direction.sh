#!/bin/sh
# Checks the direction of the project's includes: each module includes only
# the modules below it, and nothing but the tests, the benchmarks and the fuzz
# harness includes the tests' support. Prints each offending line as
# file:line: include, and fails when there is one.
#   game/       commonlib/, netlib/, platform/
#   commonlib/  platform/
#   netlib/     platform/
#   tools/      commonlib/, platform/ (resgen writes the library's files)
#   platform/   nothing above it
#   bench/, fuzz/ (test harnesses)  anything, of tests/ only tests/support/
#   tests/      anything but bench/
# Headers are named from the repository root ("commonlib/base/Random.h");
# bare names (<d3d9.h>, "win32_window.h") are platform or same-folder headers.
# No path climbs the tree ("../x/y.h").
set -eu
cd "${1:-$(dirname "$0")/../..}"
grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' --include='*.inl' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' game commonlib netlib platform tools bench fuzz tests |
awk '
BEGIN {
    allowed["game"] = " game commonlib netlib platform "
    allowed["commonlib"] = " commonlib platform "
    allowed["netlib"] = " netlib platform "
    allowed["tools"] = " tools commonlib platform "
    allowed["platform"] = " platform "
    allowed["bench"] = " bench game commonlib netlib platform tools tests "
    allowed["fuzz"] = " fuzz game commonlib netlib platform tools tests "
    allowed["tests"] = " tests game commonlib netlib platform tools fuzz "
    bad = 0
}
function offend(why) {
    printf "%s:%s: %s  (%s)\n", file, line, text, why
    bad = 1
}
{
    rest = $0
    file = substr(rest, 1, index(rest, ":") - 1); rest = substr(rest, length(file) + 2)
    line = substr(rest, 1, index(rest, ":") - 1); text = substr(rest, length(line) + 2)
    sub(/^[[:space:]]+/, "", text); sub(/[[:space:]]+$/, "", text)
    if (!match(text, /[<"][^>"]+[>"]/)) next
    path = substr(text, RSTART + 1, RLENGTH - 2)
    split(file, f, "/"); from = f[1]
    if (path ~ /(^|\/)\.\.\//) { offend("a path up the tree: name the header from the root"); next }
    if (index(path, "/") == 0) next
    split(path, p, "/"); to = p[1]
    if (!(to in allowed)) next
    if (index(allowed[from], " " to " ") == 0) { offend(from "/ may not include " to "/"); next }
    if (to == "tests" && from != "tests" && path !~ /^tests\/support\//) offend("only tests/support/ serves outside tests/")
}
END { exit bad }
'
