#!/usr/bin/env bash
# Builds the practice table's web page with Debian's emscripten into
# build/web/web: index.html, page.js, tessarine-table.js and .wasm.
# Exits 2 (and says so) when emscripten is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v emcmake >/dev/null; then
    echo "web-build: emscripten is not installed (apt-get install emscripten)" >&2
    exit 2
fi
# Debian's emscripten finds its JavaScript tools (acorn, for the optimiser)
# only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Its system libraries come prebuilt in its own (frozen) cache: nothing is
# fetched or built for them.

# One build at a time: the end-to-end scripts that serve the page run side
# by side and each builds it first.
mkdir -p build
exec 9>build/.web-build.lock
flock 9

# Configured once; ninja configures again by itself when a CMake file changes.
if [[ ! -f build/web/build.ninja ]]; then
    emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DTESS_BUILD_TESTS=OFF -DTESS_BUILD_BENCH=OFF -DTESS_WITH_X11=OFF -DTESS_WERROR=ON >/dev/null
fi
cmake --build build/web -j "$(nproc)" --target tessarine-table
echo "web page: build/web/web/index.html"
