#!/usr/bin/env bash
# End-to-end scenarios on a real X server that the script starts itself
# (Xvfb with the openbox window manager): the practice table in its window
# and the assistant beside it, started as a user would start them, driven by
# real XTest clicks (xdotool), checked against the table's ground truth and
# the assistant's own state, with screenshots kept in build/e2e/.
# Ends with one line "N passed, N failed". Where Xvfb cannot start, every
# scenario is skipped and the line says 0 passed, 0 failed.
#
#   scripts/e2e.sh [BUILD_DIR]      (default build/release)
set -uo pipefail
cd "$(dirname "$0")/.."
# The shared helpers: value, wait_for, start_xvfb, start_openbox, shot.
# shellcheck source=scripts/e2e/lib.sh
source scripts/e2e/lib.sh

build=${1:-build/release}
out=build/e2e
shot_dir=$out
practice_bin=$build/tools/practice/tessarine-practice
assistant_bin=$build/gui/wx/tessarine
game_limit=${E2E_GAME_SECONDS:-900}

passed=0
failed=0
pids=()

pass() { echo "PASS: $1"; passed=$((passed + 1)); }
fail() { echo "FAIL: $1"; failed=$((failed + 1)); }
# The browser scenarios' lines and counts, once they have ended.
browser_pid=
collect_browser() {
    [[ -n $browser_pid ]] || return 0
    wait "$browser_pid"
    browser_pid=
    echo "=== the browser scenarios (scripts/e2e-browser.sh)"
    cat "$browser_log"
    local line
    line=$(tail -1 "$browser_log")
    if [[ $line =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
        passed=$((passed + BASH_REMATCH[1]))
        failed=$((failed + BASH_REMATCH[2]))
    else
        fail "the browser scenarios end with their counts"
    fi
}
finish() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    collect_browser
    wait 2>/dev/null
    echo "${passed} passed, ${failed} failed"
    [[ $failed -eq 0 ]]
    exit
}
# Whatever way the script ends, nothing it started stays behind.
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done' EXIT
skip() {
    echo "e2e skipped: $1"
    collect_browser
    echo "${passed} passed, ${failed} failed"
    [[ $failed -eq 0 ]]
    exit
}

for tool in Xvfb openbox xdotool import; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
need_programs "$build" "$practice_bin" "$assistant_bin"

# The last run's files, but not the folders of the browser and Wayland
# scenarios, which may be running beside this one.
mkdir -p "$out"
find "$out" -mindepth 1 -maxdepth 1 ! -name browser ! -name wayland -exec rm -rf {} +
mkdir -p "$out/app"
# The practice table's page in Chromium and the assistant playing it
# (scripts/e2e-browser.sh): on a display, port and folders of its own, beside
# these scenarios; its lines are shown and counted at the end.
# E2E_BROWSER=0 leaves them out.
browser_log=build/e2e-browser-run.log
if [[ ${E2E_BROWSER:-1} != 0 ]]; then
    bash scripts/e2e-browser.sh "$build" >"$browser_log" 2>&1 &
    browser_pid=$!
fi

# --- the X server and the window manager ------------------------------------
start_xvfb pids 1600x1000 "$out/display.txt" "$out/xvfb.log" ||
    skip "Xvfb did not start ($(tail -1 "$out/xvfb.log"))"
start_openbox pids "$out/openbox.log" || skip "openbox did not take over $DISPLAY"
sleep 0.5

export GSETTINGS_BACKEND=memory
export NO_AT_BRIDGE=1
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE=$out/sound.raw

# --- helpers ------------------------------------------------------------------------
# (state_is, table_at_least, command_assistant and click_button: lib.sh.)
assistant_state=$out/assistant.state
assistant_commands=$out/assistant.cmd
table_status=$out/table.status
state_has_picked() { [[ "$(value "$table_status" picked)" == "$1" ]]; }
# stop_auto_play: clicks Stop until auto-play is off. While the assistant
# drags pieces it moves the pointer itself, so a click can land elsewhere,
# and the user clicks again.
stop_auto_play() {
    for _ in $(seq 15); do
        click_button 1003 0
        wait_for 2 state_is autoplay 0 && return 0
    done
    return 1
}

# --- start the table and the assistant as a user would ------------------------------
# E2E_TABLE_LAG=MS: the table shows every frame MS ms late, as a busy
# machine does.
"$practice_bin" --window --seed 11 --pieces 40 --status "$table_status" --at 0,0 \
    --lag "${E2E_TABLE_LAG:-0}" >"$out/table.log" 2>&1 &
pids+=($!)
wait_for 20 test -s "$table_status" || { fail "the table window starts"; finish; }
table_window=$(xdotool search --sync --limit 1 --name "Velmoor Jigsaw" 2>/dev/null)
xdotool windowmove "$table_window" 0 0

# The assistant runs from a folder of its own, with its settings file beside
# it: the start-up sound on (to a file, through SDL's disk driver), minimise
# to tray on, hints only when asked for, and no ticker host to wait for.
python3 - "$out/app/startup.wav" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(22050)
    w.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(i / 8))) for i in range(4410)))
PY
# A ticker file on a loopback server: one announcement current now for this
# program's audience, one for another audience that must not show.
mkdir -p "$out/ticker-site/tickertext"
ticker_from=$(date -d '-1 day' '+%-m/%-d/%Y %H:%M')
ticker_to=$(date -d '+1 day' '+%-m/%-d/%Y %H:%M')
ticker_text="Ticker runs"
printf '%s\n' "$ticker_from" "$ticker_to" 600 JIGSAW "$ticker_text" \
    "$ticker_from" "$ticker_to" 600 CHESS "not for this audience" \
    >"$out/ticker-site/tickertext/ticker.txt"
python3 scripts/e2e/web-serve.py --root "$out/ticker-site" --port 0 --port-file "$out/ticker.port" \
    --out "$out/ticker-server" >"$out/ticker-server.log" 2>&1 &
pids+=($!)
# (Python may take a while to start beside the browser scenarios.)
wait_for 30 test -s "$out/ticker.port" || fail "the ticker's server starts"
ticker_port=$(cat "$out/ticker.port" 2>/dev/null)
cat >"$out/app/Quorvanta.ini" <<INI
[GENERAL]
MinimizeToTray:=1
AlwaysHint:=0
[SOUND]
PlaySoundOnStart2:=1
SoundFile:=startup.wav
[TICKER]
Url=http://127.0.0.1:${ticker_port:-9}/tickertext/ticker.txt
INI
started_at=$SECONDS
start_assistant "$out/app" "$assistant_bin" "$out/assistant.log"
pids+=($assistant_pid)
if wait_for 20 test -s "$assistant_state"; then
    pass "the assistant starts and shows its window"
else
    fail "the assistant starts"
    finish
fi
assistant_window=$(value "$assistant_state" window)
xdotool windowmove "$assistant_window" 1010 0
sleep 1

if wait_for 30 state_is gamefound 1; then
    pass "the assistant finds the table window ($((SECONDS - started_at)) s)"
else
    fail "the assistant finds the table window (status: $(value "$assistant_state" pane0))"
    shot no-game
    finish
fi
shot assistant-expanded

if wait_for 5 test -s "$SDL_DISKAUDIOFILE"; then
    pass "the start-up sound is played ($(stat -c %s "$SDL_DISKAUDIOFILE") bytes to the disk driver)"
else
    fail "the start-up sound is played"
fi

if wait_for 15 bash -c "grep -qE '^ticker 1 [0-9]+ ${ticker_text}$' '$out/assistant.state'"; then
    pass "the ticker strip shows the current announcement for this audience"
    shot assistant-ticker
else
    fail "the ticker strip shows the current announcement ($(grep '^ticker' "$assistant_state"))"
fi

# --- Show Hint, on the lobby: the marker on the button to press ---------------------
# Without AlwaysHint the markers are painted once, until the next paint of the
# window: the state counts the paints that drew them.
painted=$(value "$assistant_state" markerpaints)
click_button 1004
shot assistant-hint
if wait_for 5 bash -c "[[ \$(sed -n 's/^markerpaints //p' '$out/assistant.state') -gt $painted ]]"; then
    pass "Show Hint shows the markers"
else
    fail "Show Hint shows the markers"
fi

# --- AutoPlay, pressed with a real click, plays a whole game ------------------------
click_button 1003
if wait_for 5 state_is autoplay 1; then
    pass "a click on AutoPlay starts auto-play"
else
    fail "a click on AutoPlay starts auto-play"
fi
# Half-way through the game: auto-play is stopped, and twice the user picks
# up a loose piece on the table and presses Play Hint: the assistant reads
# the piece in hand, drags it to its place and switches itself off, one piece
# each time. Then AutoPlay goes on. (The time this takes is left out of the
# game's figures.)
hints_tried=0
hint_seconds=0
# stop_with_a_loose_piece: stops auto-play at a moment when a piece lies out
# of the tray, not carried, and no card covers the table. Such moments come
# and go as the game goes on: while the drawer is open or its pieces go to
# the side tray there may be none for a minute, and between two moves the
# piece just handled may be placed before the stop lands. So this waits for
# the table to show one while auto-play runs, stops auto-play then, and if
# the piece went home meanwhile, lets auto-play go on and waits again.
has_loose_piece() { [[ -n $(value "$table_status" loose_piece) ]]; }
stop_with_a_loose_piece() {
    local end=$((SECONDS + ${E2E_LOOSE_PIECE_SECONDS:-240}))
    while ((SECONDS < end)); do
        if state_is autoplay 1; then
            wait_for $((end - SECONDS)) has_loose_piece || return 1
            stop_auto_play || return 1
        fi
        # The move under way when the stop came lands within its drag.
        wait_for 2 has_loose_piece && return 0
        table_at_least games_finished 1 && return 1
        click_button 1003
        wait_for 5 state_is autoplay 1
    done
    return 1
}
hint_scenario() {
    local began=$SECONDS before after wrong_before hint ok=1 results=""
    for hint in 1 2; do
        local x y piece waited=$SECONDS
        stop_with_a_loose_piece
        read -r x y piece <<<"$(value "$table_status" loose_piece)"
        if [[ -z $x ]]; then
            ok=0
            results+=" hint ${hint}: no loose piece to pick in $((SECONDS - waited)) s (card: $(value "$table_status" card), placed $(value "$table_status" placed));"
            break
        fi
        before=$(value "$table_status" correct_drops)
        wrong_before=$(value "$table_status" wrong_drops)
        xdotool mousemove "$x" "$y"
        sleep 0.3
        xdotool click 1
        # The table has the piece picked (red) before the hint is asked for.
        wait_for 5 state_has_picked "$piece" || results+=" hint ${hint}: piece ${piece} not picked;"
        ((hint == 1)) && shot table-piece-picked
        click_button 1005
        # (One hint reads, may wait for the solver, then drags: on a busy
        # machine that takes a while.)
        wait_for 30 table_at_least correct_drops $((before + 1))
        wait_for 10 state_is autoplay 0 || ok=0
        sleep 1
        after=$(value "$table_status" correct_drops)
        results+=" hint ${hint}: correct drops ${before} -> ${after}, wrong $(value "$table_status" wrong_drops);"
        ((after == before + 1)) || ok=0
        [[ $(value "$table_status" wrong_drops) == "$wrong_before" ]] || ok=0
    done
    cp "$assistant_state" "$out/hint-played.state"
    if ((ok)); then
        pass "Play Hint places the picked piece, one each press:${results%;}"
    else
        fail "Play Hint places the picked piece, one each press:${results%;}"
    fi
    click_button 1003
    wait_for 5 state_is autoplay 1 || fail "AutoPlay goes on after the hints"
    hint_seconds=$((SECONDS - began))
}
play_start=$SECONDS
midgame_shot=0
max_placed=0
while ((SECONDS - play_start < game_limit)); do
    echo "$((SECONDS - play_start)) table: $(tr '\n' ' ' <"$table_status") assistant:" \
        "$(grep -E '^(sinceprogress|solverbusy|gameforeground|screenkind|pane0) ' "$assistant_state" | tr '\n' ' ')" \
        >>"$out/trace.txt"
    placed=$(value "$table_status" placed)
    ((placed > max_placed)) && max_placed=$placed
    # A picture of any long pause of auto-play (after 7 s it starts a new game).
    if (($(value "$assistant_state" sinceprogress) > 5000)) && [[ ! -e $out/stalled.png ]]; then
        shot stalled
        cp "$assistant_state" "$out/stalled.state"
    fi
    if ((midgame_shot == 0 && placed >= 15)); then
        shot table-mid-game
        midgame_shot=1
    fi
    if ((hints_tried == 0 && placed >= 20)); then
        hints_tried=1
        hint_scenario
        play_start=$((play_start + hint_seconds))
    fi
    table_at_least games_finished 1 && break
    state_is autoplay 1 || break
    sleep 0.5
done
play_seconds=$((SECONDS - play_start))
# The board as the finished game left it (the last drop and the game's end
# may fall between two looks).
placed=$(value "$table_status" placed_at_last_finish)
((placed > max_placed)) && max_placed=$placed
correct=$(value "$table_status" correct_drops)
wrong=$(value "$table_status" wrong_drops)
if table_at_least games_finished 1 && ((max_placed == 40)); then
    pass "auto-play finishes a 40-piece game: all 40 pieces placed, ${correct} correct drops, ${wrong} wrong, ${play_seconds} s, games abandoned on the way: $(value "$table_status" games_abandoned)"
else
    fail "auto-play finishes a 40-piece game (placed at most ${max_placed}, correct ${correct}, wrong ${wrong}, screen $(value "$table_status" screen), ${play_seconds} s)"
fi
if wait_for 30 state_is games 1; then
    pass "the Games pane says 1 ($(value "$assistant_state" pane2))"
else
    fail "the Games pane says 1 (it says $(value "$assistant_state" pane2))"
fi
moves=$((correct + wrong))
if ((moves > 0)); then
    echo "figures: ${play_seconds} s for ${moves} moves, $(python3 -c "print(f'{$play_seconds / $moves:.2f}')") s per move"
fi
shot assistant-auto-play
# The figures of the run: the auto-play timer's passes (each a capture and a
# reading, and a move when there is one) and the monitor's.
grep '^timer ' "$assistant_state" | while read -r _ id count us; do
    ((count > 0)) && echo "figures: timer ${id}: ${count} passes, $((us / count / 1000)) ms each on average"
done
read -r waited behind unseen <<<"$(value "$assistant_state" inputwaits)"
echo "figures: inputs waited for ${waited:-?}, readings behind ${behind:-?}, never shown ${unseen:-?}"
if stop_auto_play; then
    pass "Stop ends auto-play"
else
    fail "Stop ends auto-play"
fi
# While auto-play is off, every monitor pass (timer 104) captures the game
# window and reads it: the real time of one reading.
read -r _ _ readings_before reading_us_before <<<"$(grep '^timer 104 ' "$assistant_state")"
sleep 8
read -r _ _ readings_after reading_us_after <<<"$(grep '^timer 104 ' "$assistant_state")"
if ((readings_after > readings_before)); then
    echo "figures: a reading (capture and screen reading, auto-play off):" \
        "$(((reading_us_after - reading_us_before) / (readings_after - readings_before) / 1000)) ms" \
        "on average over $((readings_after - readings_before)) readings"
fi

# --- Collapse and Expand ---------------------------------------------------------------------
sleep 1
click_button 1006
if wait_for 5 state_is expanded 0; then
    pass "Collapse collapses the window"
    sleep 0.5
    shot assistant-collapsed
else
    fail "Collapse collapses the window"
fi
click_button 1006
wait_for 5 state_is expanded 1 && pass "Expand expands it again" || fail "Expand expands it again"

# --- holding the mouse still on the game for 3 s takes it back ---------------------
# A press that meets auto-play in the middle of a drag is let go by the drag's
# own release, as a player's would be; the player then presses again, and so
# does this scenario (three tries).
click_button 1003
if wait_for 5 state_is autoplay 1; then
    sleep 2
    held=0
    for try in 1 2 3; do
        xdotool mousemove 20 450 mousedown 1
        sleep 4.5
        xdotool mouseup 1
        if wait_for 5 state_is autoplay 0; then
            held=$try
            break
        fi
    done
    if ((held > 0)); then
        pass "holding the mouse still on the game stops auto-play (press $held)"
    else
        fail "holding the mouse still on the game stops auto-play (3 presses of 4.5 s)"
        stop_auto_play
    fi
else
    fail "AutoPlay starts again"
fi

# --- the options dialog and the about box ---------------------------------------------
command_assistant "command 32771"
if wait_for 5 state_is dialog "Program options"; then
    pass "the options dialog opens"
    sleep 0.5
    shot options-dialog
    command_assistant "end-dialog CANCEL"
    wait_for 5 state_is dialog none || fail "the options dialog closes"
else
    fail "the options dialog opens"
fi
command_assistant "command 32774"
if wait_for 5 state_is dialog "About Tessarine"; then
    pass "the about box opens"
    sleep 0.5
    shot about-box
    command_assistant "end-dialog OK"
    wait_for 5 state_is dialog none || fail "the about box closes"
else
    fail "the about box opens"
fi

# --- minimise to the tray and restore from the tray menu -------------------------------
command_assistant "minimise"
if wait_for 5 state_is tray 1; then
    pass "minimising puts the icon in the tray"
else
    fail "minimising puts the icon in the tray"
fi
command_assistant "menu-answer 32789"
command_assistant "tray 516"
if wait_for 5 state_is tray 0 && wait_for 5 state_is minimised 0 && state_is shown 1; then
    pass "Restore from the tray menu brings the window back"
else
    fail "Restore from the tray menu brings the window back"
fi

# --- Exit ---------------------------------------------------------------------------------------
command_assistant "command 57665"
if wait_for 10 bash -c "! kill -0 $assistant_pid 2>/dev/null"; then
    pass "Exit ends the assistant"
else
    fail "Exit ends the assistant"
fi

# --- SIGTERM in the middle of a drag ----------------------------------------------------------
# The assistant is started again and auto-plays; the moment the X server's
# pointer shows the left button down (the assistant's own drag: nobody else
# presses), it gets SIGTERM. It must end by itself within a few seconds and
# leave no button down for the programs that stay.
sigterm_scenario() {
    rm -f "$assistant_state" "$assistant_commands"
    TESSARINE_TEST_STATE=$out/assistant.state TESSARINE_TEST_COMMANDS=$out/assistant.cmd \
        "$out/app/tessarine" >"$out/assistant-sigterm.log" 2>&1 &
    local pid=$!
    pids+=($pid)
    if ! wait_for 20 test -s "$assistant_state" || ! wait_for 30 state_is gamefound 1; then
        fail "SIGTERM mid-drag: the assistant starts again and finds the game"
        return
    fi
    xdotool windowmove "$(value "$assistant_state" window)" 1010 0
    sleep 1
    click_button 1003
    wait_for 5 state_is autoplay 1 || {
        fail "SIGTERM mid-drag: auto-play starts"
        return
    }
    local result
    result=$(python3 - "$pid" <<'PY'
import ctypes, os, signal, sys, time
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
dpy = x.XOpenDisplay(None)
root = x.XDefaultRootWindow(dpy)
def mask():
    w = ctypes.c_ulong(); i = ctypes.c_int(); m = ctypes.c_uint()
    x.XQueryPointer(dpy, root, ctypes.byref(w), ctypes.byref(w), ctypes.byref(i),
                    ctypes.byref(i), ctypes.byref(i), ctypes.byref(i), ctypes.byref(m))
    return m.value
button1 = 1 << 8
pid = int(sys.argv[1])
end = time.monotonic() + 60
while time.monotonic() < end and not mask() & button1:
    time.sleep(0.002)
if not mask() & button1:
    print("never saw a drag")
    sys.exit()
os.kill(pid, signal.SIGTERM)
sent = time.monotonic()
while time.monotonic() - sent < 10 and os.path.exists(f"/proc/{pid}") and \
        open(f"/proc/{pid}/stat").read().split(")")[1].split()[0] != "Z":
    time.sleep(0.01)
gone = not os.path.exists(f"/proc/{pid}") or \
    open(f"/proc/{pid}/stat").read().split(")")[1].split()[0] == "Z"
print(f"ended {int(gone)} after {time.monotonic() - sent:.2f} s, button 1 down {int(bool(mask() & button1))}")
PY
)
    local status=0
    wait "$pid" 2>/dev/null || status=$?
    if [[ $result =~ ^ended\ 1\ .*button\ 1\ down\ 0$ ]]; then
        pass "SIGTERM mid-drag: the assistant lets go of the button and ends (${result}, exit status ${status})"
    else
        fail "SIGTERM mid-drag: the assistant lets go of the button and ends (${result:-no result}, exit status ${status})"
        xdotool mouseup 1
    fi
}
sigterm_scenario
finish
