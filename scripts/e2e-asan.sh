#!/usr/bin/env bash
# A short end-to-end run of the assistant built with AddressSanitizer and
# UndefinedBehaviorSanitizer, on a private X server (Xvfb with openbox): the
# table window and the assistant side by side, the assistant finding the game
# and auto-playing a few pieces, the options dialog asked for twice, then Exit
# while the news ticker's server has taken the connection and says nothing.
# A sanitizer finding ends the program and fails the run.
# Ends with one line "N passed, N failed"; where Xvfb cannot start it counts
# nothing.
#
#   scripts/e2e-asan.sh [BUILD_DIR]      (default build/asan)
set -uo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/e2e/lib.sh
source scripts/e2e/lib.sh

build=${1:-build/asan}
out=build/e2e-asan
practice_bin=$build/tools/practice/tessarine-practice
assistant_bin=$build/gui/wx/tessarine

passed=0
failed=0
pids=()
pass() { echo "PASS: asan: $1"; passed=$((passed + 1)); }
fail() { echo "FAIL: asan: $1"; failed=$((failed + 1)); }
finish() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    echo "${passed} passed, ${failed} failed"
    [[ $failed -eq 0 ]]
    exit
}
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done' EXIT

for tool in Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "e2e-asan skipped: $tool is not installed"; finish; }
done
need_programs "$build" "$practice_bin" "$assistant_bin"
rm -rf "$out"
mkdir -p "$out/app"

start_xvfb pids 1600x1000 "$out/display.txt" "$out/xvfb.log" ||
    { echo "e2e-asan skipped: Xvfb did not start"; finish; }
start_openbox pids "$out/openbox.log"
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$out/sound.raw
# GTK, GLib and fontconfig keep memory to the end on purpose: leaks are not
# what this run looks for. Any other finding stops the program.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

assistant_state=$out/assistant.state
assistant_commands=$out/assistant.cmd
table_status=$out/table.status

# The ticker's server takes every connection and never answers.
python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(8)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
held = []
while True:
    held.append(s.accept()[0])
' "$out/ticker.port" &
pids+=($!)
wait_for 10 test -s "$out/ticker.port"
cat >"$out/app/Quorvanta.ini" <<INI
[GENERAL]
AlwaysHint:=0
[SPEED]
PlaySpeed:=1
[TICKER]
Url=http://127.0.0.1:$(cat "$out/ticker.port" 2>/dev/null || echo 9)/tickertext/ticker.txt
INI

"$practice_bin" --window --seed 5 --pieces 40 --status "$table_status" --at 0,0 \
    >"$out/table.log" 2>&1 &
pids+=($!)
wait_for 30 test -s "$table_status" || { fail "the table window starts"; finish; }

start_assistant "$out/app" "$assistant_bin" "$out/assistant.log"
pids+=($assistant_pid)
if wait_for 60 test -s "$assistant_state"; then
    pass "the assistant starts and shows its window"
else
    fail "the assistant starts ($(grep -m1 -E 'ERROR|assert' "$out/assistant.log"))"
    finish
fi
xdotool windowmove "$(value "$assistant_state" window)" 1010 0

if wait_for 60 state_is gamefound 1; then
    pass "the assistant finds the table window"
else
    fail "the assistant finds the table window (status: $(value "$assistant_state" pane0))"
fi
command_assistant "command 1003"
if wait_for 120 table_at_least correct_drops 5; then
    pass "auto-play places pieces ($(value "$table_status" correct_drops) correct, $(value "$table_status" wrong_drops) wrong)"
else
    fail "auto-play places pieces ($(value "$table_status" correct_drops) correct)"
fi
command_assistant "command 1003"
wait_for 10 state_is autoplay 0 || fail "AutoPlay stops"

# Options, and Options again from the tray's command while the first runs:
# one dialog, which then closes as usual.
command_assistant "command 32771"
if wait_for 10 state_is dialog "Program options"; then
    command_assistant "command 32791"
    sleep 1.5
    if state_is dialogs 1 && state_is dialog "Program options"; then
        command_assistant "end-dialog CANCEL"
        if wait_for 10 state_is dialog none; then
            pass "a second Options request leaves one options dialog, which closes"
        else
            fail "the options dialog closes after a second request"
        fi
    else
        fail "a second Options request leaves one options dialog (dialogs $(value "$assistant_state" dialogs))"
        command_assistant "end-dialog CANCEL"
        command_assistant "end-dialog CANCEL"
    fi
else
    fail "the options dialog opens"
fi

# Exit while the ticker's download waits on a server that never answers.
sleep 0.5
exit_at=$(date +%s.%N)
command_assistant "command 57665"
for _ in $(seq 300); do
    kill -0 "$assistant_pid" 2>/dev/null || break
    sleep 0.05
done
took=$(python3 -c "import time; print(f'{time.time() - $exit_at:.2f}')")
if kill -0 "$assistant_pid" 2>/dev/null; then
    fail "Exit ends the assistant (still running after ${took} s)"
else
    wait "$assistant_pid"
    status=$?
    if ((status == 0)); then
        pass "Exit ends the assistant in ${took} s (the command hook's 0.25 s included) while the ticker's server says nothing"
    else
        fail "the assistant ends with status ${status}"
    fi
fi
if grep -qE 'ERROR: AddressSanitizer|runtime error:|ASSERT INFO|assert "' "$out/assistant.log"; then
    fail "no sanitizer finding or toolkit assertion: $(grep -m1 -E 'ERROR: AddressSanitizer|runtime error:|ASSERT INFO|assert "' "$out/assistant.log")"
else
    pass "no sanitizer finding or toolkit assertion in the assistant's log"
fi
finish
