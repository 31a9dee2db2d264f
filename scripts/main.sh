#!/usr/bin/env bash
# The main job: installs what is missing, builds, and lets the assistant play
# the practice table.
# - On a display (DISPLAY set and reachable): the table's window and the
#   assistant side by side, as a user starts them; press AutoPlay (or Show
#   Hint, Play Hint) in the assistant's window. The script waits until both
#   windows are closed.
# - Without one: the table and the assistant together in the simulated
#   desktop, with a progress line while it plays, a closing line with what it
#   achieved, and pictures of what the assistant saw in build/assistant-saw.
# Pass a seed and a number of games to change the run: scripts/main.sh
# [SEED [GAMES]] (GAMES counts for the headless run only). HEADLESS=1 runs
# the headless job even on a display.
set -euo pipefail
cd "$(dirname "$0")/.."

seed=${1:-1}
games=${2:-3}

# Only what building and running need: the tests' packages (wine, the
# browsers, the sanitizer runtimes, ...) are scripts/test.sh's to install.
scripts/install-deps.sh main
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESS_WERROR=ON \
    -DTESS_BUILD_TESTS=OFF -DTESS_BUILD_BENCH=OFF >/dev/null

on_display() {
    [[ -z "${HEADLESS:-}" && -n "${DISPLAY:-}" ]] && command -v xdotool >/dev/null &&
        xdotool getdisplaygeometry >/dev/null 2>&1
}

if on_display; then
    cmake --build build/release -j "$(nproc)" --target tessarine-practice tessarine
    build/release/tools/practice/tessarine-practice --window --seed "$seed" --at 0,0 &
    table=$!
    sleep 1
    build/release/gui/wx/tessarine &
    assistant=$!
    # Beside the table, not over it: the assistant stays on top, and what it
    # covers of the game it cannot read.
    window=$(timeout 20 xdotool search --sync --limit 1 --name "^Tessarine 1.0" 2>/dev/null || true)
    [[ -n "$window" ]] && xdotool windowmove "$window" 1000 0
    echo "the practice table and the assistant are open: press AutoPlay in the assistant's window"
    wait "$table" "$assistant"
    exit 0
fi

cmake --build build/release -j "$(nproc)" --target tessarine-practice
rm -rf build/assistant-saw
build/release/tools/practice/tessarine-practice --auto --seed "$seed" --games "$games" \
    --seen build/assistant-saw
echo "pictures of what the assistant saw: build/assistant-saw"
build/release/tools/practice/tessarine-practice --assistant-pictures build/assistant-window
