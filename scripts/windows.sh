#!/usr/bin/env bash
# The Windows build: cross-builds Tessarine with Debian's MinGW-w64 into
# build/windows and runs it under wine on a private Xvfb:
#   - every unit test program (each case counts),
#   - the kept fuzzing inputs of every parser (each program counts once),
#   - the end-to-end scenario (the assistant auto-plays the practice table's
#     own Win32 window; WINDOWS_E2E=0 skips it),
#   - the installer: made with NSIS, installed silently, its tessarine.exe
#     played with, uninstalled (WINDOWS_INSTALLER=0 skips it),
#   - once, the timings of a capture and of one reading (printed, not
#     counted; WINDOWS_TIMINGS=0 skips them).
# Ends with one line "N passed, N failed". Where wine cannot run, says so and
# ends with "0 passed, 0 failed" (a skip, not a failure).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=build/windows
mkdir -p "$out"

passed=0
failed=0
finish() {
    echo "${passed} passed, ${failed} failed"
    [[ $failed -eq 0 ]]
    exit
}

# --- packages --------------------------------------------------------------
packages=(g++-mingw-w64-x86-64-posix wine wine64 xvfb libgtest-dev libgmock-dev cmake ninja-build nsis)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
if [[ ${#missing[@]} -gt 0 ]]; then
    sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    echo "=== windows: installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    if ! DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq \
        --no-install-recommends "${missing[@]}" >"$out/apt.log" 2>&1; then
        cat "$out/apt.log"
        echo "=== windows: installing the packages FAILED"
        failed=$((failed + 1))
        finish
    fi
fi

toolchain=$root/cmake/mingw-w64-posix.cmake
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# --- GoogleTest, cross-built from Debian's source package --------------------
gtest=$root/$out/deps/googletest
if [[ ! -f $gtest/lib/cmake/GTest/GTestConfig.cmake ]]; then
    echo "=== windows: cross-building GoogleTest"
    if ! { cmake -S /usr/src/googletest -B "$out/deps/googletest-build" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$gtest" "${launcher[@]}" &&
           cmake --build "$out/deps/googletest-build" -j "$(nproc)" &&
           cmake --install "$out/deps/googletest-build"; } >"$out/googletest.log" 2>&1; then
        tail -30 "$out/googletest.log"
        echo "=== windows: GoogleTest build FAILED"
        failed=$((failed + 1))
        finish
    fi
fi

# --- the cross build -----------------------------------------------------------
echo "=== windows: configure and build"
if ! cmake -S . -B "$out/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESS_WERROR=ON -DTESS_BUILD_BENCH=OFF "${launcher[@]}" \
    -DGTest_DIR="$gtest/lib/cmake/GTest" >"$out/configure.log" 2>&1; then
    cat "$out/configure.log"
    echo "=== windows: configure FAILED"
    failed=$((failed + 1))
    finish
fi
if ! cmake --build "$out/build" -j "$(nproc)"; then
    echo "=== windows: build FAILED"
    failed=$((failed + 1))
    finish
fi

# --- wine on a private X server -------------------------------------------------
export WINEDEBUG=-all
export WINEPREFIX=$root/$out/wineprefix
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installer prompts
rm -rf "$WINEPREFIX"

display=""
for n in $(seq 71 99); do
    if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then
        display=:$n
        break
    fi
done
xvfb_pid=""
cleanup() {
    [[ -n ${WINEPREFIX:-} ]] && wineserver -k >/dev/null 2>&1
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
if [[ -n $display ]]; then
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
    xvfb_pid=$!
    sleep 1
fi
export DISPLAY=$display
if [[ -z $display ]] || ! kill -0 "$xvfb_pid" 2>/dev/null ||
    ! timeout 180 wineboot -i >"$out/wineboot.log" 2>&1; then
    echo "=== windows: SKIPPED: wine cannot run here (no X server or wineboot failed; see $out/)"
    finish
fi
# One virtual desktop of a fixed size: wine then keeps its own z-order and
# foreground window, as a Windows desktop does, whatever the X server has.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1
wineserver -w

# --- unit tests ----------------------------------------------------------------------
echo "=== windows: unit tests under wine"
mapfile -t programs < <(find "$out/build/tests" -name '*_tests.exe' | sort)
# A program that gives no verdict in 300 s hangs (the longest takes about a
# minute): wine 8 can deadlock a thread that ends while another one starts,
# on its loader's lock. Such a program runs once more, and says so.
for exe in "${programs[@]}"; do
    name=$(basename "$exe" .exe)
    log=$out/$name.log
    timeout 300 wine "$exe" --gtest_brief=1 >"$log" 2>&1
    rc=$?
    if [[ $rc -eq 124 ]]; then
        echo "--- ${name}: no verdict after 300 s (hung under wine); running it again"
        mv "$log" "$out/$name.hung.log"
        wineserver -k >/dev/null 2>&1
        timeout 300 wine "$exe" --gtest_brief=1 >"$log" 2>&1
        rc=$?
    fi
    ok=$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?.*/\1/p' "$log" | tail -1)
    ran=$(sed -nE 's/^\[==========\] ([0-9]+) tests? from .* ran\..*/\1/p' "$log" | tail -1)
    skipped=$(sed -nE 's/^\[  SKIPPED \] ([0-9]+) tests?.*/\1/p' "$log" | tail -1)
    ok=${ok:-0}
    bad=$((${ran:-0} - ok - ${skipped:-0}))
    if [[ $rc -ne 0 && $bad -eq 0 ]]; then
        bad=1 # it ended without a verdict (crash, hang)
    fi
    passed=$((passed + ok))
    failed=$((failed + bad))
    echo "--- ${name}: ${ok} passed, ${bad} failed"
    if [[ $bad -ne 0 ]]; then
        grep -E '^\[  FAILED  \]|Failure|error' "$log" | head -20
        [[ $rc -ne 0 ]] && tail -5 "$log"
    fi
done

# --- kept fuzzing inputs -----------------------------------------------------------------
echo "=== windows: kept fuzzing inputs under wine"
while IFS=$'\t' read -r exe corpus; do
    name=$(basename "$exe" .exe)
    if timeout 300 wine "$exe" "$corpus" >"$out/$name.log" 2>&1; then
        passed=$((passed + 1))
        echo "--- ${name}: passed"
    else
        failed=$((failed + 1))
        echo "--- ${name}: FAILED"
        tail -5 "$out/$name.log"
    fi
done < <(ctest --test-dir "$out/build" -L fuzz --show-only=json-v1 2>/dev/null |
    python3 -c '
import json, sys
for t in json.load(sys.stdin).get("tests", []):
    cmd = t.get("command", [])
    if len(cmd) >= 3:
        print(cmd[-2] + "\t" + cmd[-1])
')

# --- end to end ----------------------------------------------------------------------------
# With the installer step the game is played by the installed program
# instead (one game under wine, not two).
if [[ "${WINDOWS_E2E:-1}" != 0 && "${WINDOWS_INSTALLER:-1}" == 0 &&
    -f $out/build/gui/win32/tessarine.exe ]]; then
    echo "=== windows: end to end under wine"
    if bash scripts/windows-e2e.sh "$out" >"$out/e2e.log" 2>&1; then
        passed=$((passed + 1))
        tail -3 "$out/e2e.log"
        echo "--- end to end: passed"
    else
        failed=$((failed + 1))
        tail -20 "$out/e2e.log"
        echo "--- end to end: FAILED"
    fi
fi

# --- the installer ---------------------------------------------------------------------------
# Made by CPack with NSIS, installed silently, its tessarine.exe playing the
# end-to-end game (unless WINDOWS_E2E=0), uninstalled
# (scripts/windows-installer.sh; WINDOWS_INSTALLER=0 skips it, and the game
# is then played by the build's tessarine.exe).
if [[ "${WINDOWS_INSTALLER:-1}" != 0 && -f $out/build/gui/win32/tessarine.exe ]]; then
    echo "=== windows: the installer under wine"
    bash scripts/windows-installer.sh "$out" 2>&1 | tee "$out/installer-run.log" | grep -v '^[0-9]* passed'
    line=$(tail -1 "$out/installer-run.log")
    if [[ "$line" =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
        passed=$((passed + BASH_REMATCH[1]))
        failed=$((failed + BASH_REMATCH[2]))
    else
        failed=$((failed + 1))
    fi
fi

# --- timings, printed once, not counted ----------------------------------------------------
# A BitBlt capture of the practice table's window and one reading of it
# (locate + read), by the Windows backend under wine. WINDOWS_TIMINGS=0
# skips them.
measure=$out/build/gui/win32/tessarine-win32-measure.exe
if [[ "${WINDOWS_TIMINGS:-1}" != 0 && -f $measure ]]; then
    echo "=== windows: timings under wine (not counted as tests)"
    timings=$out/timings
    rm -rf "$timings"
    mkdir -p "$timings"
    wine "$out/build/tools/practice/tessarine-practice.exe" --window --seed 3 --pieces 40 \
        --status "$timings/table-status.txt" --at 260,0 >"$timings/table.log" 2>&1 &
    table=$!
    for _ in $(seq 240); do
        [[ -s $timings/table-status.txt ]] && break
        sleep 0.25
    done
    timeout 300 wine "$measure" 20 >"$timings/measure.log" 2>&1 || echo "(the timing program failed)"
    sed 's/\r$//' "$timings/measure.log" | grep -E 'window|median|found'
    kill "$table" 2>/dev/null
    wineserver -k >/dev/null 2>&1
    wait "$table" 2>/dev/null
fi

finish
