#!/usr/bin/env bash
# The practice table's web page in a real Chromium under Xvfb + openbox:
# builds the page with emscripten (scripts/web-build.sh), serves it on the
# loopback interface, starts Chromium on it and runs scripts/e2e/browser_check.py
# (zoom to 125 %, the assistant's screen reading (tessarine-locate) resetting
# it and finding the game area, the screen against the table's own frame pixel
# for pixel, the page's WebAssembly frames against the native build's byte for
# byte, clicks and a drag through XTest against the page's ground truth).
# With the assistant built (gui/wx/tessarine in the native build, or
# TESSARINE=program), two more scenarios let it play a whole game on the page:
# as it comes, and lower in a scrolled page with another window over part of
# it when auto-play starts.
# TESS_BUILD_DIR names the native build folder (default build/release).
# Screenshots land in build/e2e/. Skips (exit 0, says why) when emscripten,
# Chromium or xdotool is missing, unless E2E_BROWSER_REQUIRED=1.
set -euo pipefail
cd "$(dirname "$0")/.."

seed=${1:-1}
missing=()
for tool in emcmake chromium xdotool Xvfb openbox import; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "e2e-browser: SKIPPED, not installed: ${missing[*]}" \
        "(apt-get install emscripten chromium xdotool xvfb openbox imagemagick)"
    [[ "${E2E_BROWSER_REQUIRED:-0}" == 1 ]] && exit 1
    exit 0
fi

scripts/web-build.sh
# The assistant's screen reading on the X11 desktop, to run beside Chromium.
native=${TESS_BUILD_DIR:-build/release}
cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESS_WERROR=ON >/dev/null
cmake --build "$native" -j "$(nproc)" --target tessarine-locate tessarine-web-frames

# The assistant itself, for the scenario that lets it play (skipped without).
assistant=${TESSARINE:-$native/gui/wx/tessarine}

out=build/e2e
rm -rf "$out/plain" "$out/scrolled" "$out/assistant" "$out/assistant-covered" "$out/page" \
    "$out/native"
# The frames the page must draw, from the native build of the same table.
"$native/tools/web/tessarine-web-frames" --seed "$seed" "$out/native"
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and tells it through a pipe.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 display_number <&"$display_fd" || { echo "e2e-browser: Xvfb did not start"; exit 1; }
export DISPLAY=":$display_number"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)

scripts/e2e/web-serve.py --root build/web/web --port 0 --port-file "$work/port" \
    --out "$out/page" --status "$out/page/table.status" >"$work/serve.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    [[ -s "$work/port" ]] && break
    sleep 0.1
done
port=$(cat "$work/port")

# One scenario: a fresh Chromium on the page with the given query, checked,
# then closed. Its screenshots and the page's last reports go to
# build/e2e/NAME.
run_scenario() {
    local name=$1 query=$2 dir="$out/$1" status=0
    mkdir -p "$dir"
    rm -f "$out/page"/*
    echo "=== scenario $name: ?$query"
    chromium --test-type --no-sandbox --disable-gpu --force-device-scale-factor=1 --no-first-run \
        --disable-background-networking --user-data-dir="$work/chromium-$name" \
        --window-position=0,0 --window-size=1200,900 \
        "http://127.0.0.1:$port/index.html?$query" >"$work/chromium-$name.log" 2>&1 &
    local browser=$!
    scripts/e2e/browser_check.py --page-dir "$out/page" --out "$dir" \
        --locate "$native/tools/web/tessarine-locate" --native-frames "$out/native" || status=$?
    if [[ $status -ne 0 ]]; then
        echo "--- chromium log (tail)"
        tail -20 "$work/chromium-$name.log"
    fi
    kill "$browser" 2>/dev/null || true
    wait "$browser" 2>/dev/null || true
    cp "$out/page"/ground-truth.json "$out/page"/table.status "$dir/" 2>/dev/null || true
    echo "screenshots: $(ls "$dir"/chromium-*.png | tr '\n' ' ')"
    return $status
}

# The assistant playing a whole game on the page: a fresh Chromium at 125 %,
# tessarine started beside it (assistant_check.py).
run_assistant() {
    local name=$1 query=$2 dir="$out/$1" status=0
    shift 2
    mkdir -p "$dir"
    rm -f "$out/page"/*
    echo "=== scenario $name: tessarine plays the page ?$query $*"
    chromium --test-type --no-sandbox --disable-gpu --force-device-scale-factor=1 --no-first-run \
        --disable-background-networking --user-data-dir="$work/chromium-$name" \
        --window-position=0,0 --window-size=1000,900 \
        "http://127.0.0.1:$port/index.html?$query" >"$work/chromium-$name.log" 2>&1 &
    local browser=$!
    scripts/e2e/assistant_check.py --page-dir "$out/page" --out "$dir" \
        --assistant "$assistant" --game-seconds "${E2E_GAME_SECONDS:-900}" "$@" || status=$?
    kill "$browser" 2>/dev/null || true
    wait "$browser" 2>/dev/null || true
    cp "$out/page"/ground-truth.json "$out/page"/table.status "$dir/" 2>/dev/null || true
    echo "screenshots: $(ls "$dir"/*.png 2>/dev/null | tr '\n' ' ')"
    return $status
}

failed=0
scenarios=2
run_scenario plain "seed=$seed&report=1" || failed=$((failed + 1))
# The game lower and further right in the page, and the page scrolled: the
# game area lies elsewhere in the window.
run_scenario scrolled "seed=$seed&report=1&at=150,520&scroll=400" || failed=$((failed + 1))
if [[ -x "$assistant" ]]; then
    scenarios=4
    run_assistant assistant "seed=$seed&pieces=40&report=1" || failed=$((failed + 1))
    # The game elsewhere in a scrolled page, and another window over part of
    # it when auto-play starts.
    run_assistant assistant-covered "seed=$((seed + 1))&pieces=40&report=1&at=60,480&scroll=400" \
        --cover || failed=$((failed + 1))
else
    echo "=== scenarios assistant, assistant-covered: SKIPPED, no $assistant" \
        "(build the target tessarine)"
fi
echo "e2e-browser: $((scenarios - failed)) of $scenarios scenarios passed"
[[ $failed -eq 0 ]]
