#!/usr/bin/env bash
# What the assistant costs on a real X server while it watches the game, and
# while it plays: a private Xvfb with openbox, the practice table's window
# in the lobby and the assistant beside it, as a user starts them.
#
#   bench/monitor-figures.sh [BUILD_DIR] [SECONDS]     (default build/release, 60)
#
# Prints, from /proc/PID/stat (user + system time, so that other work on the
# machine counts as little as it can):
#   - monitoring, no auto-play: the CPU of the assistant and of Xvfb over
#     SECONDS, in percent of one core;
#   - the monitor pass's wall time (the assistant's own timer figures,
#     taken in a second run with its test hooks on, which cost CPU of their
#     own);
#   - auto-play for SECONDS: CPU of the assistant and of Xvfb per move
#     (correct and wrong drops of the table), test hooks on.
# The machine's load average is printed beside them: the figures are only
# comparable between runs at a similar load.
set -uo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/e2e/lib.sh
source scripts/e2e/lib.sh

build=${1:-build/release}
seconds=${2:-60}
practice_bin=$build/tools/practice/tessarine-practice
assistant_bin=$build/gui/wx/tessarine
out=$build/monitor-figures

for tool in Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 0; }
done
[[ -x $practice_bin && -x $assistant_bin ]] || {
    echo "missing programs in $build (build tessarine and tessarine-practice first)"
    exit 1
}

pids=()
stop_all() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    pids=()
}
trap stop_all EXIT

# cpu_ticks PID: user + system time so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
ticks_per_second=$(getconf CLK_TCK)
percent() { python3 -c "print(f'{100 * $1 / $ticks_per_second / $2:.2f}')"; }

# start_desktop HOOKS: Xvfb, openbox, the table in the lobby, the assistant
# beside it; HOOKS 1 turns the assistant's test hooks on.
start_desktop() {
    rm -rf "$out"
    mkdir -p "$out/app"
    Xvfb -displayfd 1 -screen 0 1600x1000x24 -dpi 96 -nolisten tcp >"$out/display.txt" \
        2>"$out/xvfb.log" &
    xvfb_pid=$!
    pids+=($xvfb_pid)
    wait_for 10 test -s "$out/display.txt" || { echo "skipped: Xvfb did not start"; exit 0; }
    export DISPLAY=":$(head -1 "$out/display.txt")"
    openbox --sm-disable >"$out/openbox.log" 2>&1 &
    pids+=($!)
    wait_for 10 xdotool get_desktop >/dev/null 2>&1
    export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 SDL_AUDIODRIVER=dummy
    "$practice_bin" --window --seed 11 --pieces 40 --status "$out/table.status" --at 0,0 \
        >"$out/table.log" 2>&1 &
    table_pid=$!
    pids+=($table_pid)
    wait_for 20 test -s "$out/table.status"
    xdotool windowmove "$(xdotool search --sync --limit 1 --name 'Velmoor Jigsaw')" 0 0
    cp "$assistant_bin" "$out/app/tessarine"
    # No sound, hints only when asked for, a ticker address that refuses at once.
    printf '[GENERAL]\nAlwaysHint:=0\n[SOUND]\nPlaySoundOnStart2:=0\n[TICKER]\nUrl=http://127.0.0.1:9/t.txt\n' \
        >"$out/app/Quorvanta.ini"
    if (($1)); then
        TESSARINE_TEST_STATE=$out/assistant.state TESSARINE_TEST_COMMANDS=$out/assistant.cmd \
            "$out/app/tessarine" >"$out/assistant.log" 2>&1 &
    else
        "$out/app/tessarine" >"$out/assistant.log" 2>&1 &
    fi
    assistant_pid=$!
    pids+=($assistant_pid)
    local window
    window=$(xdotool search --sync --limit 1 --pid "$assistant_pid" --name 'Tessarine' 2>/dev/null)
    xdotool windowmove "$window" 1010 0
    # The game found and the pointer left alone.
    xdotool mousemove 1300 900
    sleep 10
}

echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"

# --- monitoring, no hooks: CPU only ------------------------------------------------
start_desktop 0
a0=$(cpu_ticks "$assistant_pid")
x0=$(cpu_ticks "$xvfb_pid")
t0=$(cpu_ticks "$table_pid")
sleep "$seconds"
a1=$(cpu_ticks "$assistant_pid")
x1=$(cpu_ticks "$xvfb_pid")
t1=$(cpu_ticks "$table_pid")
echo "monitoring ${seconds} s: assistant $(percent $((a1 - a0)) "$seconds") % of a core," \
    "Xvfb $(percent $((x1 - x0)) "$seconds") %, table $(percent $((t1 - t0)) "$seconds") %" \
    "(load $(cut -d' ' -f1 /proc/loadavg))"
stop_all

# --- monitoring with hooks: the pass's wall time, then auto-play --------------------
start_desktop 1
if [[ $(value "$out/assistant.state" gamefound) != 1 ]]; then
    echo "the assistant did not find the game"
    exit 1
fi
read -r _ _ n0 us0 <<<"$(grep '^timer 104 ' "$out/assistant.state")"
sleep 20
read -r _ _ n1 us1 <<<"$(grep '^timer 104 ' "$out/assistant.state")"
((n1 > n0)) && echo "monitor pass: $(python3 -c "print(f'{($us1 - $us0) / ($n1 - $n0) / 1000:.2f}')") ms wall on average over $((n1 - n0)) passes"

echo "command 1003" >>"$out/assistant.cmd"
wait_for 10 bash -c "[[ \$(sed -n 's/^autoplay //p' '$out/assistant.state') == 1 ]]"
sleep 2
m0=$(($(value "$out/table.status" correct_drops) + $(value "$out/table.status" wrong_drops)))
a0=$(cpu_ticks "$assistant_pid")
x0=$(cpu_ticks "$xvfb_pid")
sleep "$seconds"
m1=$(($(value "$out/table.status" correct_drops) + $(value "$out/table.status" wrong_drops)))
a1=$(cpu_ticks "$assistant_pid")
x1=$(cpu_ticks "$xvfb_pid")
moves=$((m1 - m0))
if ((moves > 0)); then
    echo "auto-play ${seconds} s: ${moves} moves, per move: assistant" \
        "$(python3 -c "print(f'{1000 * ($a1 - $a0) / $ticks_per_second / $moves:.0f}')") ms CPU," \
        "Xvfb $(python3 -c "print(f'{1000 * ($x1 - $x0) / $ticks_per_second / $moves:.0f}')") ms CPU" \
        "(load $(cut -d' ' -f1 /proc/loadavg))"
else
    echo "auto-play ${seconds} s: no move"
fi
grep '^timer ' "$out/assistant.state" | while read -r _ id count us; do
    ((count > 0)) && echo "timer ${id}: ${count} passes, $((us / count / 1000)) ms each on average"
done
