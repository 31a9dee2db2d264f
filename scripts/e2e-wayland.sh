#!/usr/bin/env bash
# The assistant in a Wayland session, as players on GNOME or KDE Plasma have
# it: Weston (its x11 backend with the pixman renderer, inside an Xvfb of the
# script's own, so no GPU is needed) with Xwayland, whose root window cannot
# be read and whose window manager keeps no client list. Each lane has its
# own Xvfb, Weston and Xwayland (every display number picked free):
#   table     the practice table's window as a native Wayland client first:
#             the assistant (an X11 client) cannot see it and its status pane
#             says what to do (screenshot of the Weston output); then the
#             table's window as an X11 client: AutoPlay clicked through XTest,
#             a whole 40-piece game, every piece placed, Games 1;
#   browser   the table's page in Chromium started with --ozone-platform=x11,
#             and the same game.
# Screenshots (of the Xvfb that shows Weston's output) and logs land in
# build/e2e/wayland/LANE. A missing tool or program is a failure. Ends with
# one line "N passed, N failed", one count per check.
#
#   scripts/e2e-wayland.sh [BUILD_DIR]     (or TESS_BUILD_DIR; default build/release)
#   E2E_WAYLAND_LANES="table browser"     the lanes to run
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
# shellcheck source=scripts/e2e/lib.sh
source scripts/e2e/lib.sh

build=${1:-${TESS_BUILD_DIR:-build/release}}
out=build/e2e/wayland
assistant=$build/gui/wx/tessarine
practice=$build/tools/practice/tessarine-practice
game_limit=${E2E_GAME_SECONDS:-900}
hidden_status="Start the browser on X11" # the assistant's pane 0 when it sees no game there

passed=0
failed=0
pids=()
finish() {
    for pid in "${pids[@]}"; do
        kill -- "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    echo "e2e-wayland took $SECONDS s"
    echo "${passed} passed, ${failed} failed"
    if ((failed > 0)); then exit 1; fi
    exit 0
}
trap finish EXIT
trap 'exit 1' INT TERM

missing=()
for tool in Xvfb weston Xwayland xdotool xwininfo import chromium python3; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
for program in "$assistant" "$practice"; do
    [[ -x $program ]] || missing+=("$program")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "FAIL missing: ${missing[*]} (scripts/install-deps.sh installs the tools; build $build first)"
    failed=1
    exit 1
fi
mkdir -p "$out"

# --- helpers (each lane runs them in its own subshell) ------------------------------
ok() { echo "ok   $*" >>"$log"; }
bad() { echo "FAIL $*" >>"$log"; }
# check NAME COMMAND...: one counted check.
check() {
    local name=$1
    shift
    if "$@"; then
        ok "$name"
    else
        bad "$name"
        return 1
    fi
}
# The picture Weston shows (its output is a window on the lane's Xvfb), not
# the root of Xwayland that the shared helper would take.
shot() { import -display "$outer" -window root "$dir/$1.png" 2>>"$dir/import.log"; }

# start_session: Xvfb, Weston inside it with Xwayland; sets outer (the Xvfb),
# DISPLAY (Xwayland), WAYLAND_DISPLAY and XDG_RUNTIME_DIR for the lane.
start_session() {
    start_xvfb lane_pids 1600x1000 "$dir/display" "$dir/xvfb.log" ||
        { bad "Xvfb starts ($(tail -1 "$dir/xvfb.log"))"; return 1; }
    outer=$DISPLAY
    export XDG_RUNTIME_DIR=$dir/run
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    # No panel: the desktop is the output, nothing of Weston's own over it.
    mkdir -p "$dir/config"
    printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n' \
        >"$dir/config/weston.ini"
    DISPLAY=$outer XDG_CONFIG_HOME=$dir/config weston --backend=x11-backend.so --use-pixman \
        --xwayland --width=1600 --height=1000 --socket=wayland-tess >"$dir/weston.log" 2>&1 &
    lane_pids+=($!)
    wait_for 20 grep -q 'xserver listening on display' "$dir/weston.log" ||
        { bad "Weston starts with Xwayland ($(tail -1 "$dir/weston.log"))"; return 1; }
    DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$dir/weston.log" | head -1)
    export DISPLAY WAYLAND_DISPLAY=wayland-tess XDG_SESSION_TYPE=wayland
    export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 SDL_AUDIODRIVER=dummy
    # Xwayland starts with its first client.
    wait_for 20 xdotool getmouselocation >/dev/null 2>&1 || { bad "Xwayland answers on $DISPLAY"; return 1; }
    ok "Weston with Xwayland runs (Xwayland $DISPLAY inside Xvfb $outer)"
}

# place WINDOW X Y: drags an X11 window by its title bar, as a user would,
# until its inside's top-left is at X,Y. Weston places an X11 window where it
# likes and ignores X11 move requests, but a drag of its frame with the
# pointer of Weston's own seat (real input, through the Xvfb that shows
# Weston's output) moves it.
place() {
    local window=$1 x y
    position() {
        xwininfo -id "$window" 2>/dev/null |
            awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'
    }
    # Mapped, framed and placed: the position has settled.
    settled() {
        local last="" now
        for _ in $(seq 20); do
            now=$(position)
            [[ -n $now && $now == "$last" ]] && return 0
            last=$now
            sleep 0.3
        done
    }
    wait_for 10 bash -c "xwininfo -id $window 2>/dev/null | grep -q IsViewable" || return 1
    # Weston on a busy machine takes its time over each pointer event: every
    # step of the drag gets a pause, and a try that left the window moving
    # waits for it to stand still before the next.
    # Every other try holds Super, Weston's binding that moves a window by any
    # point of it: twice a lane's first window stood through eight plain
    # drags of its title bar in a row, framed and in view.
    local tries=() super=
    for _ in 1 2 3 4 5 6 7 8; do
        settled
        read -r x y < <(position)
        [[ -n $x ]] || return 1
        ((x == $2 && y == $3)) && return 0
        tries+=("$x,$y")
        DISPLAY=$outer xdotool mousemove $((x + 60)) $((y - 12)) sleep 0.5 \
            ${super:+keydown super sleep 0.3} mousedown 1 sleep 0.5 \
            mousemove $(((3 * x + $2) / 4 + 60)) $(((3 * y + $3) / 4 - 12)) sleep 0.3 \
            mousemove $(((x + $2) / 2 + 60)) $(((y + $3) / 2 - 12)) sleep 0.3 \
            mousemove $(($2 + 60)) $(($3 - 12)) sleep 0.8 mouseup 1 ${super:+keyup super}
        sleep 1
        if [[ -n $super ]]; then super=; else super=1; fi
    done
    read -r x y < <(position)
    echo "     (the window is at $x,$y; the tries began at ${tries[*]}; what the screen showed: drag-failed.png)" >>"$log"
    shot drag-failed
    [[ $x == "$2" && $y == "$3" ]]
}

# assistant_at X,Y: tessarine from a folder of its own, its window's inside
# dragged to X,Y.
assistant_at() {
    mkdir -p "$dir/app"
    printf '[TICKER]\nUrl=http://127.0.0.1:9/ticker.txt\n' >"$dir/app/Quorvanta.ini"
    start_assistant "$dir/app" "$assistant" "$dir/assistant.log"
    lane_pids+=($assistant_pid)
    wait_for 30 test -s "$assistant_state" || { bad "the assistant starts"; return 1; }
    sleep 1 # mapped and framed
    check "the assistant's window is dragged to $1,$2" place "$(value "$assistant_state" window)" "$1" "$2"
}

# play_game STATUS_FILE WHAT: clicks AutoPlay through XTest and waits for the
# game's ground truth (key value lines) to show a finished game.
play_game() {
    local status=$1 what=$2 line left top right bottom start max=0 placed
    check "the assistant finds the game in $what" wait_for 60 state_is gamefound 1 || return 1
    line=$(grep "^button 1003 " "$assistant_state")
    read -r _ _ left top right bottom _ <<<"$line"
    xdotool mousemove $(((left + right) / 2)) $(((top + bottom) / 2))
    sleep 0.3
    xdotool click 1
    check "a click on AutoPlay (XTest through Xwayland) starts auto-play" \
        wait_for 10 state_is autoplay 1 || return 1
    start=$SECONDS
    local seen since
    while ((SECONDS - start < game_limit)); do
        # One copy per look: the table replaces the file between two reads.
        seen=$(cat "$status" 2>/dev/null)
        placed=$(value <(echo "$seen") placed)
        ((${placed:-0} > max)) && max=$placed
        ((max >= 15)) && [[ ! -e $dir/mid-game.png ]] && shot mid-game
        # The first time auto-play makes no move for 5 s: what the table and
        # the assistant showed, for a game the stuck rule is about to give up.
        since=$(value "$assistant_state" sinceprogress)
        if ((${since:-0} > 5000)) && [[ ! -e $dir/stalled.png ]]; then
            shot stalled
            cp "$assistant_state" "$dir/stalled.state"
            echo "$seen" >"$dir/stalled.status"
        fi
        [[ $(value <(echo "$seen") games_finished) -ge 1 ]] 2>/dev/null && break
        state_is autoplay 1 || break
        sleep 0.5
    done
    placed=$(value "$status" placed_at_last_finish)
    ((${placed:-0} > max)) && max=$placed
    local finished correct wrong
    finished=$(value "$status" games_finished)
    correct=$(value "$status" correct_drops)
    wrong=$(value "$status" wrong_drops)
    if [[ ${finished:-0} -ge 1 && $max -eq 40 ]]; then
        ok "auto-play finishes a 40-piece game in $what: all 40 pieces placed, $correct correct drops, $wrong wrong, $((SECONDS - start)) s"
    else
        bad "auto-play finishes a 40-piece game in $what (placed at most $max, correct $correct, wrong $wrong, games finished ${finished:-0}, $((SECONDS - start)) s, status: $(value "$assistant_state" pane0))"
    fi
    # (The pane is read after the wait: the results screen takes a pass or two.)
    wait_for 30 state_is games 1
    check "the Games pane says 1 ($(value "$assistant_state" pane2))" state_is games 1
    shot game-played
    # What a pass costs here (each a capture from the windows and a reading,
    # and a move when there is one).
    local id count us
    while read -r _ id count us; do
        ((count > 0)) && echo "figures: timer $id: $count passes, $((us / count / 1000)) ms each on average" >>"$log"
    done < <(grep -E '^timer (104|105) ' "$assistant_state")
}

# --- the lanes -------------------------------------------------------------------------
# lane NAME FUNCTION: runs FUNCTION with a session of its own; its lines go
# to $out/NAME.log.
lane() {
    local name=$1
    dir=$(realpath -m "$out/$1")
    log=$dir.log
    mkdir -p "$dir"
    : >"$log"
    assistant_state=$dir/assistant.state
    assistant_commands=$dir/assistant.cmd
    lane_pids=()
    trap 'for pid in "${lane_pids[@]}"; do kill -- "$pid" 2>/dev/null; done; wait' EXIT
    trap 'exit 1' INT TERM
    local began=$SECONDS
    start_session && "$2"
    echo "=== lane $name took $((SECONDS - began)) s" >>"$log"
}

table_lane() {
    # The assistant first: a window of the table's that Weston shows late
    # would lie over the assistant's title bar, where the drag takes hold.
    assistant_at 1200 40 || return
    # A native Wayland window shows the game: out of the X11 desktop's sight.
    GDK_BACKEND=wayland "$practice" --window --seed 5 --pieces 40 --status "$dir/native.status" \
        >"$dir/native-table.log" 2>&1 &
    local native=$!
    lane_pids+=($native)
    check "the table starts as a native Wayland window" wait_for 20 test -s "$dir/native.status"
    grep -q "each window's own picture" "$dir/assistant.log" &&
        ok "the assistant's log says it captures from the windows: $(head -1 "$dir/assistant.log")" ||
        bad "the assistant's log says how it captures ($(head -1 "$dir/assistant.log"))"
    if wait_for 20 state_is pane0 "$hidden_status"; then
        ok "with the game in a native Wayland window the status pane says \"$hidden_status\""
    else
        bad "the status pane tells what to do (it says: $(value "$assistant_state" pane0))"
    fi
    sleep 0.5
    shot native-wayland-window
    kill "$native" 2>/dev/null

    # The table's window as an X11 client: found, read and played.
    GDK_BACKEND=x11 "$practice" --window --seed 11 --pieces 40 --status "$dir/table.status" \
        >"$dir/table.log" 2>&1 &
    lane_pids+=($!)
    check "the table starts as an X11 window" wait_for 20 test -s "$dir/table.status" || return
    local table
    table=$(wait_for 10 xdotool search --onlyvisible --name "Velmoor Jigsaw" | head -1)
    sleep 1
    check "the table's window is dragged to 10,40" place "$table" 10 40
    play_game "$dir/table.status" "the table's X11 window"
}

browser_lane() {
    mkdir -p "$dir/page"
    scripts/e2e/web-serve.py --root build/web/web --port 0 --port-file "$dir/port" \
        --out "$dir/page" --status "$dir/page/table.status" >"$dir/serve.log" 2>&1 &
    lane_pids+=($!)
    wait_for 30 test -s "$dir/port" || { bad "the page's server starts ($(tail -1 "$dir/serve.log"))"; return; }
    setsid chromium --ozone-platform=x11 --test-type --no-sandbox --disable-gpu \
        --force-device-scale-factor=1 --no-first-run --disable-background-networking \
        --user-data-dir="$dir/profile" --window-position=0,40 --window-size=1000,900 \
        "http://127.0.0.1:$(cat "$dir/port")/index.html?seed=7&pieces=40&report=1" \
        >"$dir/chromium.log" 2>&1 &
    lane_pids+=("-$!")
    check "Chromium shows the page as an X11 client" \
        wait_for 60 test -s "$dir/page/table.status" || return
    local browser
    browser=$(wait_for 10 xdotool search --onlyvisible --name "Velmoor Jigsaw" | head -1)
    sleep 1
    check "Chromium's window is dragged to 10,40" place "$browser" 10 40
    assistant_at 1200 40 || return
    # Weston ignores the assistant's requests to bring the browser forward,
    # and Chromium takes XTest's clicks only while it has the focus: the
    # player clicks the page once (Weston's own pointer, on the page below
    # the game).
    DISPLAY=$outer xdotool mousemove 500 880 click 1
    sleep 0.5
    play_game "$dir/page/table.status" "Chromium (--ozone-platform=x11)"
}

# E2E_WAYLAND_LANES picks lanes ("table browser" by default).
read -r -a lanes <<<"${E2E_WAYLAND_LANES:-table browser}"
# The page the browser lane serves (incremental; scripts/e2e-browser.sh
# builds the same, one build at a time).
if [[ " ${lanes[*]} " == *" browser "* ]] && ! scripts/web-build.sh >"$out/web-build.log" 2>&1; then
    tail -20 "$out/web-build.log"
    echo "FAIL the web page builds (scripts/web-build.sh)"
    failed=$((failed + 1))
    exit 1
fi

lane_pids_all=()
for name in "${lanes[@]}"; do
    rm -rf "${out:?}/$name" "$out/$name.log"
done
for name in "${lanes[@]}"; do
    lane "$name" "${name}_lane" &
    lane_pids_all+=($!)
    pids+=($!)
done
for k in "${!lanes[@]}"; do
    wait "${lane_pids_all[$k]}"
    echo "--- lane ${lanes[$k]}"
    cat "$out/${lanes[$k]}.log"
    passed=$((passed + $(grep -c '^ok ' "$out/${lanes[$k]}.log")))
    failed=$((failed + $(grep -c '^FAIL' "$out/${lanes[$k]}.log")))
    if grep -q '^FAIL' "$out/${lanes[$k]}.log"; then
        echo "--- the assistant's log (tail)"
        tail -5 "$out/${lanes[$k]}/assistant.log" 2>/dev/null
        echo "--- weston's log (tail)"
        tail -5 "$out/${lanes[$k]}/weston.log" 2>/dev/null
    fi
done
