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
#                         (scripts/e2e/assistant_check.py);
#   chromium-125, -150,   the browser at display scale 1.25, 1.5 or 2
#   -200, firefox-200     (Chromium's --force-device-scale-factor, Firefox
#                         ESR's layout.css.devPixelsPerPx) at 100 % zoom: the
#                         assistant steps the zoom down until the game shows
#                         at its real size and plays a whole 40-piece game
#                         there, every piece placed, no wrong drop;
#   chromium-175          a scale no zoom step makes up for: the assistant
#                         says what to change and leaves the page at 100 %.
# Builds the page with emscripten (scripts/web-build.sh, incremental); takes
# the native programs from the release build, which must hold them.
# The scenarios run in six lanes at once (E2E_BROWSER_LANES=1: one after the
# other). Everything a lane starts is its own: display (-displayfd), port (the
# server picks a free one), browser profiles and work folder, so it can also
# run beside scripts/e2e.sh. Screenshots and the page's last reports land in
# build/e2e/browser/SCENARIO. A missing tool or program is a failure.
# Ends with one line "N passed, N failed", one count per check.
#
#   scripts/e2e-browser.sh [BUILD_DIR]    (or TESS_BUILD_DIR; default build/release)
#   E2E_BROWSER_SEED=N                    the page's seed (default 1)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
# shellcheck source=scripts/e2e/lib.sh
source scripts/e2e/lib.sh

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
for tool in emcmake node chromium firefox-esr Xvfb openbox xdotool xprop import convert display python3; do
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

# start_browser DIR SCENARIO WIDTH URL BROWSER: a fresh browser on the page,
# in a process group of its own (its pid in $browser). BROWSER is "chromium"
# (display scale 1), "chromium@S" (Chromium at display scale S) or
# "firefox@S" (Firefox ESR at display scale S, through
# layout.css.devPixelsPerPx in a new profile).
start_browser() {
    local dir=$1 scenario=$2 width=$3 url=$4 kind=${5:-chromium} scale=1
    [[ $kind == *@* ]] && scale=${kind#*@}
    if [[ $kind == firefox* ]]; then
        local profile=$dir/profile-$scenario
        mkdir -p "$profile"
        # A quiet first start: no welcome or privacy tabs, no updates, no
        # default-browser question, nothing fetched from the network.
        cat >"$profile/user.js" <<EOF
user_pref("layout.css.devPixelsPerPx", "$scale");
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.healthreport.uploadEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.auto", false);
user_pref("app.normandy.enabled", false);
user_pref("extensions.update.enabled", false);
user_pref("browser.safebrowsing.update.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("browser.tabs.warnOnClose", false);
user_pref("browser.translations.enable", false);
user_pref("toolkit.telemetry.enabled", false);
user_pref("toolkit.telemetry.unified", false);
user_pref("datareporting.usage.uploadEnabled", false);
EOF
        MOZ_CRASHREPORTER_DISABLE=1 setsid firefox-esr --no-remote --new-instance --profile "$profile" "$url" \
            >"$dir/browser-$scenario.log" 2>&1 &
    else
        # (The window's size is in the browser's own pixels, the scale's.)
        local size
        size=$(awk -v w="$width" -v s="$scale" 'BEGIN { printf "%d,%d", w / s + 0.5, 900 / s + 0.5 }')
        setsid chromium --test-type --no-sandbox --disable-gpu --force-device-scale-factor="$scale" \
            --no-first-run --disable-background-networking --user-data-dir="$dir/profile-$scenario" \
            --window-position=0,0 --window-size="$size" \
            "$url" >"$dir/browser-$scenario.log" 2>&1 &
    fi
    browser=$!
}

# lane NAME SCENARIO...: runs the scenarios one after the other on an X
# server, window manager and page server of the lane's own, its lines to
# $work/NAME.log. Each scenario is "name|query|window width|check|options"
# with an optional "|browser" (start_browser's BROWSER).
lane() {
    local name=$1 dir=$work/$1 log=$work/$1.log lane_pids=() spec
    shift
    mkdir -p "$dir/page"
    # The lane's own processes end with it, however it ends.
    trap 'for pid in "${lane_pids[@]}"; do kill -- "$pid" 2>/dev/null; done; wait' EXIT
    trap 'exit 1' INT TERM

    # Xvfb picks a free display number and writes it to its standard output.
    # (Each start below may take up to 30 s: the lanes start at once, on a
    # machine that may be busy.)
    if ! start_xvfb lane_pids 1280x1024 "$dir/display" "$dir/xvfb.log" 300; then
        echo "FAIL Xvfb starts ($(tail -1 "$dir/xvfb.log"))" >>"$log"
        return
    fi
    if ! start_openbox lane_pids "$dir/openbox.log" 300; then
        echo "FAIL openbox takes over $DISPLAY" >>"$log"
        return
    fi
    scripts/e2e/web-serve.py --root build/web/web --port 0 --port-file "$dir/port" \
        --out "$dir/page" --status "$dir/page/table.status" >"$dir/serve.log" 2>&1 &
    lane_pids+=($!)
    if ! wait_for 30 test -s "$dir/port"; then
        echo "FAIL the page's server starts ($(tail -1 "$dir/serve.log"))" >>"$log"
        return
    fi
    local port
    port=$(cat "$dir/port")

    for spec in "$@"; do
        local scenario query width check options kind start=$SECONDS browser pictures
        IFS='|' read -r scenario query width check options kind <<<"$spec"
        local here=$dir/$scenario
        mkdir -p "$here"
        rm -f "$dir/page"/*
        echo "=== $scenario: ?$query" >>"$log"
        start_browser "$dir" "$scenario" "$width" "http://127.0.0.1:$port/index.html?$query" "$kind"
        lane_pids+=("-$browser")
        local command=("${browser_check[@]}")
        [[ $check == assistant ]] && command=("${assistant_check[@]}")
        # shellcheck disable=SC2086 # the options are words
        if ! counted "$log" "${command[@]}" --page-dir "$dir/page" --out "$here" $options; then
            # (The browsers' complaints about the missing D-Bus are harmless.)
            echo "--- the browser's log (tail, without D-Bus lines)" >>"$log"
            grep -iv dbus "$dir/browser-$scenario.log" | tail -10 >>"$log"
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

# The browser at a display scale other than 1, left at 100 % zoom: the
# assistant must step the zoom down to the level that shows the game at its
# real size (80 % at 1.25, 67 % at 1.5, 50 % at 2) and play a whole game
# there without a wrong drop, at the fastest pace (the pace is tested above).
# At 1.75 no zoom step fits: its status pane must say what to change.
scaled_game() { # NAME SEED SCALE BROWSER
    echo "$1|seed=$2&pieces=40&report=1|1000|assistant|--scale $3 --browser $4 --play-speed 1|$4@$3"
}
chromium_125=$(scaled_game chromium-125 "$((seed + 2))" 1.25 chromium)
chromium_150=$(scaled_game chromium-150 "$((seed + 3))" 1.5 chromium)
chromium_200=$(scaled_game chromium-200 "$((seed + 4))" 2 chromium)
firefox_200=$(scaled_game firefox-200 "$((seed + 5))" 2 firefox)
chromium_175="chromium-175|seed=$seed&report=1|1000|assistant|--scale 1.75 --browser chromium --no-fit|chromium@1.75"

# The games take most of the time and wait on the assistant's own pace more
# than on the processor: lanes side by side, each on a display of its own,
# each about one game long. E2E_BROWSER_LANES=1 runs everything on one
# display, one after the other.
if [[ ${E2E_BROWSER_LANES:-} == 1 ]]; then
    lanes=(one)
    scenarios=("$plain" "$scrolled" "$assistant_plays" "$assistant_covered" "$chromium_125"
        "$chromium_150" "$chromium_200" "$firefox_200" "$chromium_175")
else
    lanes=(one two three four five six)
fi
lane_pids=()
for name in "${lanes[@]}"; do
    : >"$work/$name.log"
    case ${#lanes[@]}:$name in
    1:*) lane "$name" "${scenarios[@]}" & ;;
    *:one) lane "$name" "$plain" "$assistant_plays" & ;;
    *:two) lane "$name" "$scrolled" "$assistant_covered" & ;;
    *:three) lane "$name" "$chromium_125" "$chromium_175" & ;;
    *:four) lane "$name" "$chromium_150" & ;;
    *:five) lane "$name" "$chromium_200" & ;;
    *:six) lane "$name" "$firefox_200" & ;;
    esac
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
