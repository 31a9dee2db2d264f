#!/usr/bin/env bash
# The end-to-end scenario of the Windows build, under wine (called by
# scripts/windows.sh, which has made the wine prefix and the X server): the
# practice table in its own Win32 window and tessarine.exe beside it; the
# assistant finds the table by EnumWindows, reads it by BitBlt and, once
# AutoPlay is pressed, plays a whole 40-piece game with SendInput. Passes
# when the table's ground truth shows a finished game with all 40 pieces
# placed correctly. Leaves the logs and screenshots (the assistant with a
# lit button and playing, the options dialog, the about box) in OUT/e2e/.
#
#   scripts/windows-e2e.sh OUT        (OUT: build/windows)
set -uo pipefail
out=$1
build=$out/build
dir=$out/e2e
# Under wine a game takes about 190 s on a busy machine; the limit leaves
# room for a much slower one, inside the table's own 15 minutes a game.
game_limit=${E2E_GAME_SECONDS:-840}
rm -rf "$dir"
mkdir -p "$dir/app"
dir=$(cd "$dir" && pwd) # the assistant runs in its own folder
# E2E_INSTALLED=FOLDER: the assistant is the one the installer put in FOLDER
# (scripts/windows-installer.sh); otherwise a copy of the build's.
app=${E2E_INSTALLED:-$dir/app}
[[ -n ${E2E_INSTALLED:-} ]] || cp "$build/gui/win32/tessarine.exe" "$app/"
status=$dir/table-status.txt
state=$dir/assistant-state.txt
commands=$dir/assistant-commands.txt
pids=()
finish() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    wineserver -k >/dev/null 2>&1
    wait 2>/dev/null
    exit "$1"
}
# shellcheck source=scripts/e2e/lib.sh
source "$(dirname "$0")/e2e/lib.sh"
screenshot() {
    if command -v import >/dev/null; then
        import -window root "$dir/$1.png" 2>/dev/null && echo "screenshot $dir/$1.png"
    fi
}

# A ticker file on a loopback server: one announcement current now for this
# program's audience, one for another audience that must not show.
mkdir -p "$dir/ticker-site/tickertext"
ticker_from=$(date -d '-1 day' '+%-m/%-d/%Y %H:%M')
ticker_to=$(date -d '+1 day' '+%-m/%-d/%Y %H:%M')
printf '%s\r\n' "$ticker_from" "$ticker_to" 600 JIGSAW "Ticker runs" \
    "$ticker_from" "$ticker_to" 600 CHESS "not for this audience" \
    >"$dir/ticker-site/tickertext/ticker.txt"
python3 scripts/e2e/web-serve.py --root "$dir/ticker-site" --port 0 --port-file "$dir/ticker.port" \
    --out "$dir/ticker-server" >"$dir/ticker-server.log" 2>&1 &
pids+=($!)
wait_for 30 test -s "$dir/ticker.port" || { echo "the ticker's server did not start"; finish 1; }

# The player's settings beside the program: no new game when it seems stuck
# (under wine on a shared machine a slow moment is not a stuck game), and the
# ticker from the server above.
printf '[GAME]\r\nnewstuck=0\r\n[TICKER]\r\nUrl=http://127.0.0.1:%s/tickertext/ticker.txt\r\n' \
    "$(cat "$dir/ticker.port")" >"$app/Quorvanta.ini"
# The installed program's folder then takes no new file, as Program Files
# to a standard user: the settings must move to the application data folder.
[[ -n ${E2E_INSTALLED:-} ]] && chmod a-w "$app"

# E2E_TABLE_AT=X,Y: where the table's window opens (a second monitor's
# coordinates, on an X server that has one).
wine "$build/tools/practice/tessarine-practice.exe" --window --seed "${E2E_SEED:-3}" --pieces 40 \
    --status "$status" --at "${E2E_TABLE_AT:-260,0}" >"$dir/table.log" 2>&1 &
pids+=($!)
wait_for 60 test -s "$status" || { echo "the table's window did not come up"; finish 1; }
echo "table: $(value "$status" screen), $(value "$status" pieces) pieces"

(cd "$app" && TESSARINE_TEST_STATE=$state TESSARINE_TEST_COMMANDS=$commands \
    exec wine ./tessarine.exe) >"$dir/assistant.log" 2>&1 &
pids+=($!)
found() { [[ $(value "$state" game_found) == 1 ]]; }
if ! wait_for 90 found; then
    echo "the assistant did not find the game: $(value "$state" pane0)"
    screenshot not-found
    finish 1
fi
echo "assistant: game found ($(value "$state" pane0))"

ticker_shown() { [[ $(value "$state" ticker) == "1 Ticker runs" ]]; }
if ! wait_for 30 ticker_shown; then
    echo "the ticker strip did not show the announcement: $(value "$state" ticker)"
    screenshot no-ticker
    finish 1
fi
screenshot assistant-ticker
echo "ticker: the strip shows the current announcement for this audience"

# The picture buttons take the mouse: the pointer over AutoPlay lights it,
# and a click on it (a real one, which the button itself turns into the
# command) starts auto-play.
lit() { [[ $(value "$state" button1003) == "1 "* ]]; }
echo "pointer-over 1003" >"$commands"
if ! wait_for 20 lit; then
    echo "AutoPlay did not light up under the pointer: $(value "$state" button1003)"
    screenshot no-hover
    finish 1
fi
screenshot assistant-hover
echo "buttons: AutoPlay lit under the pointer; clicking it"
echo "click-over 1003" >"$commands"
playing() { [[ $(value "$state" autoplay) == 1 ]]; }
if ! wait_for 20 playing; then
    echo "a click on AutoPlay did not start auto-play"
    screenshot no-click
    finish 1
fi
started=$(date +%s)
finished() { [[ $(value "$status" games_finished) -ge 1 ]]; }
halfway() { [[ $(value "$status" correct_drops) -ge 20 ]]; }
wait_for "$game_limit" halfway && screenshot assistant-playing
wait_for "$game_limit" finished
took=$(($(date +%s) - started))
screenshot assistant-game-over
echo "command 1003" >"$commands" # auto-play off
sleep 1
echo "command 32771" >"$commands" # Program options
dialog_open() { [[ $(value "$state" dialog) == 1 ]]; }
if wait_for 20 dialog_open; then
    sleep 1
    screenshot options-dialog
    # The installed program saves its settings (OK), to show where they go.
    button=CANCEL
    [[ -n ${E2E_INSTALLED:-} ]] && button=OK
    echo "end-dialog $button" >"$commands"
fi
dialog_closed() { [[ $(value "$state" dialog) == 0 ]]; }
wait_for 20 dialog_closed
echo "command 32774" >"$commands" # About Tessarine
if wait_for 20 dialog_open; then
    sleep 1
    screenshot about-box
    echo "end-dialog OK" >"$commands"
fi

correct=$(value "$status" correct_drops)
wrong=$(value "$status" wrong_drops)
games=$(value "$status" games_finished)
echo "ground truth: games finished ${games:-0}, pieces placed correctly ${correct:-0}," \
    "wrong drops ${wrong:-0}, in ${took} s; assistant panes: games $(value "$state" games)," \
    "best $(value "$state" best)"
# Inputs the readings waited for the screen to show, readings that met it
# still behind, inputs never seen.
echo "input waits: $(value "$state" inputwaits)"
if [[ ${games:-0} -ge 1 && ${correct:-0} -ge 40 ]]; then
    finish 0
fi
finish 1
