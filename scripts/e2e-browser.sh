#!/usr/bin/env bash
# The practice table's web page in a real Chromium on an X server of its own
# (Xvfb + openbox), checked through the screen and XTest only:
#   plain, scrolled       the page zoomed to 125 %, the assistant's screen
#                         reading (tessarine-locate) resetting the zoom and
#                         finding the game area, the screen against the
#                         table's own frame pixel for pixel, the page's
#                         WebAssembly frames against the native build's byte
#                         for byte, clicks and a drag against the page's
#                         ground truth (scripts/e2e/browser_check.py);
#   assistant             tessarine finds the page at 125 %, resets the zoom
#                         and auto-plays a whole 40-piece game on it;
#   assistant-covered     the same lower in a scrolled page, with another
#                         window over part of it when auto-play starts
#                         (scripts/e2e/assistant_check.py).
# Builds the page with emscripten (scripts/web-build.sh, incremental); takes
# the native programs from the release build, which must hold them.
# Everything it starts is its own: display (-displayfd), port (the server
# picks a free one), Chromium profile and work folder, so it can run beside
# scripts/e2e.sh. Screenshots and the page's last reports land in
# build/e2e/browser/SCENARIO. A missing tool or program is a failure.
# Ends with one line "N passed, N failed", one count per check.
#
#   scripts/e2e-browser.sh [BUILD_DIR]    (or TESS_BUILD_DIR; default build/release)
#   E2E_BROWSER_SEED=N                    the page's seed (default 1)
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:-${TESS_BUILD_DIR:-build/release}}
seed=${E2E_BROWSER_SEED:-1}
out=build/e2e/browser
assistant=$build/gui/wx/tessarine
locate=$build/tools/web/tessarine-locate
frames=$build/tools/web/tessarine-web-frames

passed=0
failed=0
pids=()
work=

fail() { echo "FAIL $1"; failed=$((failed + 1)); }
finish() {
    for pid in "${pids[@]}"; do
        kill -- "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    [[ -n $work ]] && rm -rf "$work"
    echo "e2e-browser took $SECONDS s"
    echo "${passed} passed, ${failed} failed"
    [[ $failed -eq 0 ]]
    exit
}
trap finish EXIT
trap 'exit 1' INT TERM

missing=()
for tool in emcmake node chromium Xvfb openbox xdotool xprop import convert display python3; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    fail "tools not installed: ${missing[*]} (scripts/install-deps.sh installs them)"
    exit 1
fi
for program in "$assistant" "$locate" "$frames"; do
    [[ -x $program ]] || missing+=("$program")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    fail "programs not built: ${missing[*]} (build $build first)"
    exit 1
fi

work=$(mktemp -d -t tess-e2e-browser.XXXXXX)
if ! scripts/web-build.sh >"$work/web-build.log" 2>&1; then
    cat "$work/web-build.log"
    fail "the web page builds (scripts/web-build.sh)"
    exit 1
fi
# The frames the page must draw, from the native build of the same table.
if ! "$frames" --seed "$seed" "$work/native" >"$work/frames.log" 2>&1; then
    cat "$work/frames.log"
    fail "tessarine-web-frames draws the page's frames"
    exit 1
fi

# --- the X server and the window manager ----------------------------------------
# Xvfb picks a free display number and writes it to its standard output.
Xvfb -displayfd 1 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
if [[ ! -s $work/display ]]; then
    fail "Xvfb starts ($(tail -1 "$work/xvfb.log"))"
    exit 1
fi
export DISPLAY=":$(head -1 "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    xdotool get_desktop >/dev/null 2>&1 && break
    sleep 0.1
done
if ! xdotool get_desktop >/dev/null 2>&1; then
    fail "openbox takes over $DISPLAY"
    exit 1
fi

mkdir -p "$work/page"
scripts/e2e/web-serve.py --root build/web/web --port 0 --port-file "$work/port" \
    --out "$work/page" --status "$work/page/table.status" >"$work/serve.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    [[ -s $work/port ]] && break
    sleep 0.1
done
if [[ ! -s $work/port ]]; then
    cat "$work/serve.log"
    fail "the page's server starts"
    exit 1
fi
port=$(cat "$work/port")

# counted COMMAND...: runs one scenario's check script, showing its lines and
# counting its "ok" and "FAIL" lines; a script that fails without saying which
# check failed counts as one failure.
counted() {
    local log=$work/check.log ok bad status
    "$@" 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    ok=$(grep -c '^ok ' "$log")
    bad=$(grep -c '^FAIL' "$log")
    if [[ $status -ne 0 && $bad -eq 0 ]]; then
        echo "FAIL the check script ended with status $status"
        bad=1
    fi
    passed=$((passed + ok))
    failed=$((failed + bad))
    return "$status"
}

# scenario NAME QUERY WIDTH CHECK...: a fresh Chromium (a new profile, its own
# process group) on the page with the given query in a window WIDTH pixels
# wide, the check run against it, Chromium closed; the check's pictures and
# the page's last reports copied to build/e2e/browser/NAME.
scenario() {
    local name=$1 query=$2 width=$3 dir=$work/$1 start=$SECONDS browser
    shift 3
    mkdir -p "$dir"
    rm -f "$work/page"/*
    echo "=== $name: ?$query"
    setsid chromium --test-type --no-sandbox --disable-gpu --force-device-scale-factor=1 \
        --no-first-run --disable-background-networking --user-data-dir="$work/profile-$name" \
        --window-position=0,0 --window-size="$width,900" \
        "http://127.0.0.1:$port/index.html?$query" >"$work/chromium-$name.log" 2>&1 &
    browser=$!
    pids+=("-$browser")
    if ! counted "$@" --page-dir "$work/page" --out "$dir"; then
        echo "--- chromium's log (tail)"
        tail -20 "$work/chromium-$name.log"
    fi
    kill -- "-$browser" 2>/dev/null
    wait "$browser" 2>/dev/null
    cp "$work/page/ground-truth.json" "$work/page/table.status" "$dir/" 2>/dev/null
    rm -rf "${out:?}/$name" "$dir/app"
    mkdir -p "$out"
    cp -r "$dir" "$out/$name"
    echo "=== $name took $((SECONDS - start)) s; pictures:" \
        "$(cd "$out/$name" && ls -- *.png 2>/dev/null | tr '\n' ' ')"
}

browser_check=(scripts/e2e/browser_check.py --locate "$locate" --native-frames "$work/native")
assistant_check=(scripts/e2e/assistant_check.py --assistant "$assistant"
    --game-seconds "${E2E_GAME_SECONDS:-900}")

scenario plain "seed=$seed&report=1" 1200 "${browser_check[@]}"
# The game lower and further right in the page, and the page scrolled: the
# game area lies elsewhere in the window.
scenario scrolled "seed=$seed&report=1&at=150,520&scroll=400" 1200 "${browser_check[@]}"
# The assistant plays a whole game; its window goes right of the browser's.
scenario assistant "seed=$seed&pieces=40&report=1" 1000 "${assistant_check[@]}"
scenario assistant-covered "seed=$((seed + 1))&pieces=40&report=1&at=60,480&scroll=400" 1000 \
    "${assistant_check[@]}" --cover
