#!/usr/bin/env bash
# Installs the Debian 12 packages Tessarine needs, in two sets:
#   scripts/install-deps.sh main   what building and running the assistant and
#                                  the practice table needs (scripts/main.sh)
#   scripts/install-deps.sh        that and what the tests add (scripts/test.sh)
# Asks apt only when something is missing (or always under CI, whose machine
# is new). Needs root, or sudo.
set -euo pipefail

# Building and running: the compiler and CMake, the libraries the programs
# link, the font their windows draw text in, and xdotool, with which
# scripts/main.sh places the windows on a display.
main_packages=(
    cmake ninja-build g++ pkg-config
    libcurl4-openssl-dev
    libfreetype-dev libfontconfig-dev libpng-dev fonts-liberation
    libx11-dev libxext-dev libxtst-dev libxrandr-dev
    libwxgtk3.2-dev libgtk-3-dev libsdl2-dev
    xdotool
)
# What the tests add: GoogleTest and Google Benchmark, clang for the fuzzers
# and its sanitizer runtimes, the private X servers and window manager, the
# browsers and the WebAssembly compiler, Wayland, the Windows cross build and
# wine, and the packaging tools that check both packages.
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-dev clang-format
    xvfb xauth openbox x11-utils xserver-xorg-video-dummy imagemagick python3
    weston xwayland
    emscripten chromium firefox-esr
    g++-mingw-w64-x86-64-posix wine wine64
    nsis lintian dpkg-dev desktop-file-utils appstream debootstrap
)

packages=("${main_packages[@]}")
if [[ "${1:-}" != main ]]; then
    packages+=("${test_packages[@]}")
fi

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
