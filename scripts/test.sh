#!/usr/bin/env bash
# Builds Tessarine three ways and runs the tests of each:
#   release   every test
#   e2e       the end-to-end scenarios on private Xvfb + openbox displays with the
#             release build's programs: the table window and the table's web
#             page in Chromium (scripts/e2e.sh, e2e-browser.sh; skipped, counting
#             nothing, where Xvfb cannot start), and beside them the same in a
#             Wayland session, Weston with Xwayland (scripts/e2e-wayland.sh)
#   asan      every test under AddressSanitizer + UndefinedBehaviorSanitizer, and a
#             short end-to-end run of the assistant built so (scripts/e2e-asan.sh)
#   tsan      the tests labelled "threads" under ThreadSanitizer
# makes and checks the Debian package from the release build
# (scripts/package.sh), runs each libFuzzer target for a short bounded time
# (scripts/fuzz.sh; FUZZ_SECONDS=0 skips it), and the Windows build under
# wine with its installer (scripts/windows.sh; WINDOWS_TESTS=0 skips it). Builds and checks that
# need the processors run at the lowest priority beside the end-to-end runs,
# which mostly wait. Ends with one line "N passed, N failed" over all.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh || { echo "dependency installation failed"; echo "0 passed, 1 failed"; exit 1; }

jobs=$(nproc)
total_passed=0
total_failed=0

# build_suite NAME DIR CMAKE_ARGS...: configure and build; false on failure
# (counted as one failure).
build_suite() {
    local name=$1 dir=$2
    shift 2
    local start=$SECONDS
    echo "=== ${name}: configure and build"
    mkdir -p "$dir"
    # Tests on, whatever scripts/main.sh left in the build folder's cache.
    if ! cmake -S . -B "$dir" -G Ninja -DTESS_BUILD_TESTS=ON -DTESS_BUILD_BENCH="${BENCH:-ON}" -DTESS_WERROR=ON "$@" >"$dir/configure.log" 2>&1; then
        cat "$dir/configure.log"
        echo "=== ${name}: configure FAILED"
        return 1
    fi
    if ! cmake --build "$dir" -j "$jobs" ${TARGET:+--target "$TARGET"}; then
        echo "=== ${name}: build FAILED"
        return 1
    fi
    echo "=== ${name}: built in $((SECONDS - start)) s"
}

# test_suite NAME DIR LABELS: ctest in DIR (only the tests with LABELS when
# given), counted into the totals.
test_suite() {
    local name=$1 dir=$2 labels=$3
    local start=$SECONDS
    local args=(--test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600)
    if [[ -n "$labels" ]]; then
        args+=(-L "$labels")
    fi
    ctest "${args[@]}" 2>&1 | tee "$dir/ctest.log"
    count_ctest "$name" "$dir/ctest.log"
    echo "=== ${name}: tests took $((SECONDS - start)) s"
}

# count_ctest NAME LOG: adds what ctest's summary in LOG says to the totals
# (no summary counts as one failure).
count_ctest() {
    local name=$1 log=$2 line failed count
    line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" 2>/dev/null | tail -1)
    if [[ -z "$line" ]]; then
        echo "=== ${name}: no test ran"
        total_failed=$((total_failed + 1))
        return
    fi
    failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    count=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
    echo "=== ${name}: $((count - failed)) passed, ${failed} failed"
    total_passed=$((total_passed + count - failed))
    total_failed=$((total_failed + failed))
}

# count_lines LOG: adds the "N passed, N failed" that ends LOG to the totals
# (a log without it counts as one failure).
count_lines() {
    local line
    line=$(tail -1 "$1")
    if [[ "$line" =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
        total_passed=$((total_passed + BASH_REMATCH[1]))
        total_failed=$((total_failed + BASH_REMATCH[2]))
    else
        total_failed=$((total_failed + 1))
    fi
}

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

mkdir -p build
build_ok=1
build_suite release build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo || build_ok=0

# The sanitizer build is compiled while the release tests and the end-to-end
# runs go on, at the lowest priority: the end-to-end runs mostly wait on their
# timers, and a real desktop's timing must not suffer from the compiler.
echo "=== asan: building in the background at the lowest priority (build/asan-build.log)"
BENCH=OFF nice -n 19 bash -c "$(declare -f build_suite); jobs=$jobs; build_suite asan build/asan -DCMAKE_BUILD_TYPE=Asan" \
    >build/asan-build.log 2>&1 &
asan_build=$!

if ((build_ok)); then
    test_suite release build/release ""
    # The Wayland session's scenarios (Weston with Xwayland) run beside them,
    # each lane on displays of its own; their lines come after.
    bash scripts/e2e-wayland.sh build/release >build/e2e-wayland-run.log 2>&1 &
    wayland_e2e=$!
    echo "=== e2e: the table window and the assistant on a private X server"
    bash scripts/e2e.sh build/release 2>&1 | tee build/e2e-run.log
    count_lines build/e2e-run.log
    wait "$wayland_e2e"
    echo "=== e2e-wayland: the assistant in a Wayland session (scripts/e2e-wayland.sh)"
    cat build/e2e-wayland-run.log
    count_lines build/e2e-wayland-run.log
    echo "=== package: the Debian package made and checked (lintian, menu entries, AppStream)"
    bash scripts/package.sh build/release 2>&1 | tee build/package-run.log
    count_lines build/package-run.log
else
    total_failed=$((total_failed + 1))
fi

wait "$asan_build"
asan_status=$?
grep -E '^=== |FAILED|error:' build/asan-build.log | head -40
if ((asan_status == 0)); then
    test_suite asan build/asan ""
    # The assistant itself under the sanitizers, once, in a short scenario.
    echo "=== e2e-asan: the sanitizer build's assistant on a private X server"
    bash scripts/e2e-asan.sh build/asan 2>&1 | tee build/e2e-asan-run.log
    count_lines build/e2e-asan-run.log
else
    total_failed=$((total_failed + 1))
fi
# The ThreadSanitizer tests and the fuzzers run in the background at the
# lowest priority while the Windows build is tested: its end-to-end game
# under wine mostly waits on its timers. Their logs are printed after it.
background_checks() {
    if BENCH=OFF TARGET=threads_tests build_suite tsan build/tsan -DCMAKE_BUILD_TYPE=Tsan; then
        ctest --test-dir build/tsan -j "$jobs" --output-on-failure --timeout 600 -L threads \
            >build/tsan/ctest.log 2>&1
    fi
    if [[ "${FUZZ_SECONDS:-30}" != 0 ]]; then
        echo "=== fuzz: build and run each target for ${FUZZ_SECONDS:-30} s"
        bash scripts/fuzz.sh
    fi
}
echo "=== tsan and fuzz: in the background at the lowest priority (build/background-run.log)"
rm -f build/tsan/ctest.log
nice -n 19 bash -c "$(declare -f build_suite background_checks); jobs=$jobs; background_checks" \
    >build/background-run.log 2>&1 &
background=$!

if [[ "${WINDOWS_TESTS:-1}" != 0 ]]; then
    echo "=== windows: cross-build with MinGW-w64, tests under wine (WINDOWS_TESTS=0 skips it)"
    windows_log=build/windows-run.log
    bash scripts/windows.sh 2>&1 | tee "$windows_log"
    count_lines "$windows_log"
fi

wait "$background"
echo "=== tsan and fuzz: what they printed"
grep -vE '^\[[0-9]+/[0-9]+\] ' build/background-run.log | grep -vE '^ *[0-9]+/[0-9]+ Test +#' | tail -40
count_ctest tsan build/tsan/ctest.log
if [[ "${FUZZ_SECONDS:-30}" != 0 ]]; then
    sed -n '/^=== fuzz:/,$p' build/background-run.log >build/fuzz-run.log
    count_lines build/fuzz-run.log
fi

# Every failure once more, next to the closing line: a long log is often read
# only from its end.
if ((total_failed > 0)); then
    echo "=== what failed"
    grep -hE '^FAIL|FAILED|\*\*\*(Failed|Timeout|Exception)|\((Failed|Timeout|SEGFAULT|Subprocess aborted)\)|^=== .*: no test ran|hung' \
        build/release/ctest.log build/e2e-run.log build/e2e-wayland-run.log build/package-run.log \
        build/asan-build.log build/asan/ctest.log build/e2e-asan-run.log build/windows-run.log \
        build/tsan/ctest.log build/background-run.log 2>/dev/null | grep -v ' 0 failed' | sort -u | head -60
fi
echo "=== all of it took $((SECONDS / 60)) min $((SECONDS % 60)) s"
echo "${total_passed} passed, ${total_failed} failed"
[[ $total_failed -eq 0 ]]
