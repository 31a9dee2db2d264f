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
# The scenarios run in two lanes at once (E2E_BROWSER_LANES=1: one after the
# other). Everything a lane starts is its own: display (-displayfd), port (the
# server picks a free one), Chromium profiles and work folder, so it can also
# run beside scripts/e2e.sh. Screenshots and the page's last reports land in
# build/e2e/browser/SCENARIO. A missing tool or program is a failure.
# Ends with one line "N passed, N failed", one count per check.
#
#   scripts/e2e-browser.sh [BUILD_DIR]    (or TESS_BUILD_DIR; default build/release)
#   E2E_BROWSER_SEED=N                    the page's seed (default 1)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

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
    # (exit with no number would give the status of the command before the
    # trap.)
    if ((failed > 0)); then exit 1; fi
    exit 0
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

# counted LOG COMMAND...: runs one scenario's check script, its lines to the
# lane's log; a script that fails without saying which check failed adds a
# FAIL line of its own. (The counts come from the logs' "ok" and "FAIL" lines.)
counted() {
    local log=$1 status
    shift
    "$@" >"$log.check" 2>&1
    status=$?
    cat "$log.check" >>"$log"
    if [[ $status -ne 0 ]] && ! grep -q '^FAIL' "$log.check"; then
        echo "FAIL the check script ended with status $status" >>"$log"
    fi
    return "$status"
}

# lane NAME SCENARIO...: runs the scenarios one after the other on an X
# server, window manager and page server of the lane's own, its lines to
# $work/NAME.log. Each scenario is "name|query|window width|check|options".
lane() {
    local name=$1 dir=$work/$1 log=$work/$1.log lane_pids=() spec
    shift
    mkdir -p "$dir/page"
    # The lane's own processes end with it, however it ends.
    trap 'for pid in "${lane_pids[@]}"; do kill -- "$pid" 2>/dev/null; done; wait' EXIT
    trap 'exit 1' INT TERM

    # Xvfb picks a free display number and writes it to its standard output.
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >"$dir/display" \
        2>"$dir/xvfb.log" &
    lane_pids+=($!)
    for _ in $(seq 100); do
        [[ -s $dir/display ]] && break
        sleep 0.1
    done
    if [[ ! -s $dir/display ]]; then
        echo "FAIL Xvfb starts ($(tail -1 "$dir/xvfb.log"))" >>"$log"
        return
    fi
    DISPLAY=":$(head -1 "$dir/display")"
    export DISPLAY
    openbox --sm-disable >"$dir/openbox.log" 2>&1 &
    lane_pids+=($!)
    for _ in $(seq 100); do
        xdotool get_desktop >/dev/null 2>&1 && break
        sleep 0.1
    done
    if ! xdotool get_desktop >/dev/null 2>&1; then
        echo "FAIL openbox takes over $DISPLAY" >>"$log"
        return
    fi
    scripts/e2e/web-serve.py --root build/web/web --port 0 --port-file "$dir/port" \
        --out "$dir/page" --status "$dir/page/table.status" >"$dir/serve.log" 2>&1 &
    lane_pids+=($!)
    for _ in $(seq 50); do
        [[ -s $dir/port ]] && break
        sleep 0.1
    done
    if [[ ! -s $dir/port ]]; then
        echo "FAIL the page's server starts ($(tail -1 "$dir/serve.log"))" >>"$log"
        return
    fi
    local port
    port=$(cat "$dir/port")

    for spec in "$@"; do
        local scenario query width check options start=$SECONDS browser pictures
        IFS='|' read -r scenario query width check options <<<"$spec"
        local here=$dir/$scenario
        mkdir -p "$here"
        rm -f "$dir/page"/*
        echo "=== $scenario: ?$query" >>"$log"
        # A fresh Chromium: a new profile, in a process group of its own.
        setsid chromium --test-type --no-sandbox --disable-gpu --force-device-scale-factor=1 \
            --no-first-run --disable-background-networking --user-data-dir="$dir/profile-$scenario" \
            --window-position=0,0 --window-size="$width,900" \
            "http://127.0.0.1:$port/index.html?$query" >"$dir/chromium-$scenario.log" 2>&1 &
        browser=$!
        lane_pids+=("-$browser")
        local command=("${browser_check[@]}")
        [[ $check == assistant ]] && command=("${assistant_check[@]}")
        # shellcheck disable=SC2086 # the options are words
        if ! counted "$log" "${command[@]}" --page-dir "$dir/page" --out "$here" $options; then
            # (Chromium's complaints about the missing D-Bus are harmless.)
            echo "--- chromium's log (tail, without D-Bus lines)" >>"$log"
            grep -v dbus "$dir/chromium-$scenario.log" | tail -10 >>"$log"
            if [[ -s $here/assistant.log ]]; then
                echo "--- the assistant's log (tail)" >>"$log"
                tail -10 "$here/assistant.log" >>"$log"
            fi
        fi
        kill -- "-$browser" 2>/dev/null
        wait "$browser" 2>/dev/null
        cp "$dir/page/ground-truth.json" "$dir/page/table.status" "$here/" 2>/dev/null
        rm -rf "${out:?}/$scenario" "$here/app"
        mkdir -p "$out"
        cp -r "$here" "$out/$scenario"
        pictures=$(cd "$out/$scenario" && ls -- *.png 2>/dev/null | tr '\n' ' ')
        echo "=== $scenario took $((SECONDS - start)) s; pictures: $pictures" >>"$log"
    done
}

browser_check=(scripts/e2e/browser_check.py --locate "$locate" --native-frames "$work/native")
assistant_check=(scripts/e2e/assistant_check.py --assistant "$assistant"
    --game-seconds "${E2E_GAME_SECONDS:-900}")

plain="plain|seed=$seed&report=1|1200|browser|"
# The game lower and further right in the page, and the page scrolled: the
# game area lies elsewhere in the window.
scrolled="scrolled|seed=$seed&report=1&at=150,520&scroll=400|1200|browser|"
# The assistant plays a whole game; its window goes right of the browser's.
assistant_plays="assistant|seed=$seed&pieces=40&report=1|1000|assistant|"
# The same lower in a scrolled page, another window over part of it when
# auto-play starts.
assistant_covered="assistant-covered|seed=$((seed + 1))&pieces=40&report=1&at=60,480&scroll=400|1000|assistant|--cover"

# The games take most of the time and wait on the assistant's own pace more
# than on the processor: two lanes, each on a display of its own, halve it.
# E2E_BROWSER_LANES=1 runs everything on one display, one after the other.
if [[ ${E2E_BROWSER_LANES:-2} == 1 ]]; then
    lanes=(one)
    scenarios=("$plain" "$scrolled" "$assistant_plays" "$assistant_covered")
else
    lanes=(one two)
fi
lane_pids=()
for name in "${lanes[@]}"; do
    : >"$work/$name.log"
    if [[ ${#lanes[@]} == 1 ]]; then
        lane "$name" "${scenarios[@]}" &
    elif [[ $name == one ]]; then
        lane "$name" "$plain" "$assistant_plays" &
    else
        lane "$name" "$scrolled" "$assistant_covered" &
    fi
    lane_pids+=($!)
    pids+=($!)
done
echo "e2e-browser: ${#lanes[@]} lane(s) of scenarios, each on a display of its own"
for k in "${!lanes[@]}"; do
    name=${lanes[$k]}
    wait "${lane_pids[$k]}" || echo "FAIL lane $name ended early" >>"$work/$name.log"
    echo "--- lane $name"
    cat "$work/$name.log"
    passed=$((passed + $(grep -c '^ok ' "$work/$name.log")))
    failed=$((failed + $(grep -c '^FAIL' "$work/$name.log")))
done
