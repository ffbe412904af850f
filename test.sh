#!/bin/sh
# Builds and runs every test headless (SDL's offscreen driver, OpenAL's null
# output): the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the threaded suites under ThreadSanitizer.
#   ./test.sh            both builds, and the Release build of the program,
#                        resgen and the benchmarks (what ./run.sh builds)
#   ./test.sh --asan     the AddressSanitizer build only
#   ./test.sh --tsan     the ThreadSanitizer build only
#   ./test.sh --bench    the Release build of the benchmarks, run once
#   ./test.sh --fuzz     the libFuzzer targets (clang), each run FUZZ_SECONDS (120)
# Extra arguments after the option go to ctest (for example -R Pack).
set -eu
cd "$(dirname "$0")"
mode=all
case "${1:-}" in
    --asan|--tsan|--bench|--fuzz) mode="${1#--}"; shift ;;
esac
[ "$mode" != fuzz ] || export FUZZ=1
./scripts/deps.sh
jobs=${JOBS:-$(nproc)}

if [ "$mode" = all ] || [ "$mode" = bench ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTIS_BENCH=ON
    cmake --build build -j "$jobs"
fi
if [ "$mode" = bench ]; then
    cmake --build build --target bench
    exit 0
fi
if [ "$mode" = fuzz ]; then
    cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ -DCORVANTIS_FUZZ=ON -DCORVANTIS_SANITIZE="address;undefined" \
        -DCORVANTIS_FUZZ_SECONDS="${FUZZ_SECONDS:-120}"
    cmake --build build/fuzz -j "$jobs" --target fuzz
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
