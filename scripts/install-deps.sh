#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Tessarine need.
# Asks apt only when something is missing (or always under CI, whose machine
# is new). Needs root, or sudo.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config clang libclang-rt-dev clang-format
    libgtest-dev libgmock-dev libbenchmark-dev
    libcurl4-openssl-dev
    libfreetype-dev libfontconfig-dev fonts-liberation
    libx11-dev libxext-dev libxtst-dev libxrandr-dev
    libwxgtk3.2-dev libgtk-3-dev libsdl2-dev
    xvfb xauth openbox xdotool x11-utils
    imagemagick python3
    emscripten chromium
    g++-mingw-w64-x86-64-posix wine wine64
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [[ ${#missing[@]} -eq 0 && -z "${CI:-}" ]]; then
    exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
echo "installing: ${missing[*]:-${packages[*]}}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${packages[@]}" >/dev/null
