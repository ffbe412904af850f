#!/bin/sh
# Builds corvantis-bench (Release), lays out build/run/ and starts it there.
set -eu
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target corvantis-bench
[ -z "$(cmake --build build --target help | grep '^run-layout:')" ] || cmake --build build --target run-layout
cd build/run
exec ./corvantis-bench
