#!/usr/bin/env bash
# The main job: installs what is missing, builds, and lets the assistant play
# the practice table. There is no desktop front-end yet, so the table and the
# assistant run together in the simulated desktop: a progress line while it
# plays, a closing line with what it achieved, and pictures of what the
# assistant saw in build/assistant-saw. Pass a seed and a number of games to
# change the run: scripts/main.sh [SEED [GAMES]].
set -euo pipefail
cd "$(dirname "$0")/.."

seed=${1:-1}
games=${2:-3}

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESS_WERROR=ON >/dev/null
cmake --build build/release -j "$(nproc)" --target tessarine-practice

rm -rf build/assistant-saw
build/release/tools/practice/tessarine-practice --auto --seed "$seed" --games "$games" \
    --seen build/assistant-saw
echo "pictures of what the assistant saw: build/assistant-saw"
build/release/tools/practice/tessarine-practice --assistant-pictures build/assistant-window
