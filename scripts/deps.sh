#!/bin/sh
# Installs the Debian packages the build, the program and the tests need,
# when any of them is missing. Uses sudo when not run as root.
# With FUZZ=1 it also installs clang for the fuzz targets.
set -eu

PACKAGES="cmake ninja-build pkg-config g++ libsdl2-dev libepoxy-dev libopenal-dev \
libavformat-dev libavcodec-dev libswresample-dev libfreetype-dev libfontconfig-dev \
zlib1g-dev libstb-dev libgtest-dev libgmock-dev libbenchmark-dev libgl1-mesa-dri \
libegl1 libegl-mesa0 fonts-ipafont-gothic xfonts-base xdg-utils xvfb xauth xdotool imagemagick strace \
apitrace valgrind"
if [ "${FUZZ:-0}" = 1 ]; then
    PACKAGES="$PACKAGES clang"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing missing packages:$missing"
if [ "$(id -u)" = 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "error: packages are missing and neither root nor sudo is available:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $missing
