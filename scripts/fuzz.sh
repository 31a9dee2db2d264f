#!/usr/bin/env bash
# Builds every libFuzzer target with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer, whose findings abort) and runs each for a short
# bounded time from its kept corpus. A crash input is copied into that corpus
# folder, so that every later build replays it as a test; commit it with the
# fix. Prints one line per target and ends with "N passed, N failed".
#   FUZZ_SECONDS   seconds per target (default 30: the whole of CI must stay
#                  well inside an hour on two cores; a long hunt passes more)
#   FUZZ_DIR       build folder (default build/fuzz)
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-30}
dir=${FUZZ_DIR:-build/fuzz}
passed=0
failed=0

mkdir -p "$dir"
if ! CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTESS_BUILD_FUZZ=ON -DTESS_BUILD_BENCH=OFF -DTESS_WERROR=ON \
        ${TESS_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER="$TESS_LAUNCHER"} >"$dir/configure.log" 2>&1 ||
    ! cmake --build "$dir" -j "$(nproc)" --target fuzzers; then
    cat "$dir/configure.log"
    echo "=== fuzz: build FAILED"
    echo "0 passed, 1 failed"
    exit 1
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

while IFS='=' read -r name corpus; do
    [[ -z "$name" ]] && continue
    binary=$(find "$dir" -type f -name "$name" -perm -u+x | head -1)
    work="$dir/fuzz-work/$name"
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/crashes"
    # New interesting inputs go to the work folder, not into the kept corpus.
    cp -r "$corpus"/. "$work/corpus/" 2>/dev/null || true
    start=$(date +%s)
    "$binary" "$work/corpus" "$corpus" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
        -artifact_prefix="$work/crashes/" -print_final_stats=1 >"$work/log" 2>&1
    status=$?
    took=$(($(date +%s) - start))
    runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$work/log" | grep -Eo '[0-9]+$' || true)
    if [[ $status -eq 0 ]]; then
        echo "=== fuzz ${name}: passed, ${runs:-?} inputs in ${took} s"
        passed=$((passed + 1))
    else
        tail -40 "$work/log"
        for crash in "$work"/crashes/*; do
            [[ -f "$crash" ]] || continue
            kept="$corpus/found-$(basename "$crash")"
            cp "$crash" "$kept"
            echo "=== fuzz ${name}: kept the failing input as ${kept}"
        done
        echo "=== fuzz ${name}: FAILED after ${took} s"
        failed=$((failed + 1))
    fi
done <"$dir/fuzzers.txt"

echo "${passed} passed, ${failed} failed"
[[ $failed -eq 0 ]]
