#!/usr/bin/env bash
# The main job: installs what is missing, builds, and runs Tessarine against
# its practice table. Until the assistant plays, it solves the bundled sample
# puzzles with the solver tool.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target tessarine-solve

for sample in tests/data/solver/*.snap; do
    echo "== ${sample}"
    build/release/tools/tessarine-solve "$sample"
done
