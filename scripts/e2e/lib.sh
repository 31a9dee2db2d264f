# shellcheck shell=bash
# What the end-to-end scripts share (sourced, not run): a private X server
# with a window manager, the programs' state files, waits and screenshots.
# Each script keeps its own checks and counts.

# value FILE KEY: the rest of the line that starts with KEY.
value() { sed -n "s/^$2 //p" "$1" 2>/dev/null | head -1; }

# wait_for SECONDS COMMAND...: true once the command succeeds; it is tried
# once more when the time is up.
wait_for() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    while ((SECONDS < end)); do
        "$@" && return 0
        sleep 0.2
    done
    "$@"
}

# start_xvfb PIDS WIDTHxHEIGHT DISPLAY_FILE LOG [TENTHS]: Xvfb on a display
# number it picks itself (-displayfd writes it to DISPLAY_FILE), its pid
# added to the array named PIDS; exports DISPLAY. False when no number came
# within TENTHS tenths of a second (default 100).
start_xvfb() {
    local -n e2e_xvfb_pids=$1
    Xvfb -displayfd 1 -screen 0 "${2}x24" -dpi 96 -nolisten tcp >"$3" 2>"$4" &
    e2e_xvfb_pids+=($!)
    for _ in $(seq "${5:-100}"); do
        [[ -s $3 ]] && break
        sleep 0.1
    done
    [[ -s $3 ]] || return 1
    DISPLAY=":$(head -1 "$3")"
    export DISPLAY
}

# start_openbox PIDS LOG [TENTHS]: openbox on $DISPLAY, its pid added to the
# array named PIDS. False when it has not taken over the display within
# TENTHS tenths of a second (default 100).
start_openbox() {
    local -n e2e_openbox_pids=$1
    openbox --sm-disable >"$2" 2>&1 &
    e2e_openbox_pids+=($!)
    for _ in $(seq "${3:-100}"); do
        xdotool get_desktop >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    xdotool get_desktop >/dev/null 2>&1
}

# shot NAME: the whole screen of $DISPLAY (ImageMagick's import) into
# $shot_dir/NAME.png, the tool's complaints into $shot_dir/import.log.
# shellcheck disable=SC2154 # shot_dir: set by the script that sources this
shot() { import -window root "$shot_dir/$1.png" 2>>"$shot_dir/import.log"; }

# need_programs BUILD_DIR PROGRAM...: ends the script, as one failure, when a
# program has not been built.
need_programs() {
    local build=$1 program
    shift
    for program; do
        [[ -x $program ]] && continue
        echo "missing programs in $build (build tessarine and tessarine-practice first)"
        echo "0 passed, 1 failed"
        exit 1
    done
}

# --- a scenario's programs ----------------------------------------------------------
# The script names the files its programs share with it:
#   assistant_state     the assistant's state (TESSARINE_TEST_STATE)
#   assistant_commands  its commands (TESSARINE_TEST_COMMANDS)
#   table_status        the practice table's ground truth (--status)
# shellcheck disable=SC2154 # set by the script that sources this

# state_is KEY VALUE: the assistant's state says VALUE for KEY.
state_is() { [[ "$(value "$assistant_state" "$1")" == "$2" ]]; }
# table_at_least KEY N: the table's ground truth has at least N for KEY.
table_at_least() {
    local v
    v=$(value "$table_status" "$1")
    [[ -n $v && $v -ge $2 ]]
}
# command_assistant WORDS...: one command to the assistant's test hook.
command_assistant() { echo "$*" >>"$assistant_commands"; }
# click_button BUTTON_ID [PAUSE]: a real click (XTest) in the middle of the
# assistant's button, PAUSE seconds after the pointer arrives (default 0.3).
click_button() {
    local line left top right bottom
    line=$(grep "^button $1 " "$assistant_state")
    read -r _ _ left top right bottom _ <<<"$line"
    xdotool mousemove $(((left + right) / 2)) $(((top + bottom) / 2))
    sleep "${2:-0.3}"
    xdotool click 1
}
# start_assistant FOLDER BINARY LOG: the assistant copied into a folder of
# its own (its settings file beside it) and started there with its test
# hooks; its pid in assistant_pid.
start_assistant() {
    cp "$2" "$1/tessarine"
    TESSARINE_TEST_STATE=$assistant_state TESSARINE_TEST_COMMANDS=$assistant_commands \
        "$1/tessarine" >"$3" 2>&1 &
    assistant_pid=$!
}
