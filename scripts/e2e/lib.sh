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
