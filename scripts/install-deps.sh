#!/bin/sh
# Installs the Debian 12 packages the build, the tests and the program need, when missing.
# Further packages may be named on the command line (make fuzz asks for clang and its
# sanitizer and fuzzer runtimes, which clang only recommends).
set -eu

packages="build-essential cmake make pkg-config googletest libgtest-dev libgmock-dev \
libbenchmark-dev libcli11-dev nlohmann-json3-dev avrdude qt6-base-dev qt6-charts-dev qt6-translations-l10n libgl1-mesa-dev xvfb xauth clang-format \
ccache dpkg-dev lintian desktop-file-utils appstream cmark $*"

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "Missing packages:$missing; run this as root or install sudo." >&2
    exit 1
fi
$sudo apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
