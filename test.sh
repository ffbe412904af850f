#!/bin/sh
# Builds and runs every test headless (SDL's offscreen driver, OpenAL's null
# output): the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the threaded suites under ThreadSanitizer.
#   ./test.sh            both builds
#   ./test.sh --asan     the AddressSanitizer build only
#   ./test.sh --tsan     the ThreadSanitizer build only
#   ./test.sh --bench    the Release build of the benchmarks, run once
# Extra arguments after the option go to ctest (for example -R Pack).
set -eu
cd "$(dirname "$0")"
mode=all
case "${1:-}" in
    --asan|--tsan|--bench) mode="${1#--}"; shift ;;
esac
./scripts/deps.sh
jobs=${JOBS:-$(nproc)}

if [ "$mode" = bench ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTIS_BENCH=ON
    cmake --build build --target bench
    exit 0
fi
if [ "$mode" = all ] || [ "$mode" = asan ]; then
    dir=build/asan; san="address;undefined"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCORVANTIS_TESTS=ON -DCORVANTIS_SANITIZE="$san"
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=error "$@"
fi
if [ "$mode" = all ] || [ "$mode" = tsan ]; then
    dir=build/tsan; san="thread"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCORVANTIS_TESTS=ON -DCORVANTIS_SANITIZE="$san"
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=ignore "$@"
fi
