# Shared by the process tests: a virtual X screen of their own, waits with deadlines, and the
# processes they start, ended on the way out. Sourced; begin_session sets `work` (a scratch folder)
# and ends the program (`pid`), the simulator (`sim`) and the screen (`xvfb`) on exit.
# shellcheck shell=bash

# Milliseconds since the epoch, from the shell itself: no process to start on a busy machine.
now_ms() {
    local micro=${EPOCHREALTIME//[.,]/}
    echo $((micro / 1000))
}

# wait_until SECONDS WHAT COMMAND...: polls COMMAND until it succeeds; false after SECONDS.
wait_until() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$(($(now_ms) + seconds * 1000))
    until "$@"; do
        if [ "$(now_ms)" -ge "$deadline" ]; then
            echo "  no $what within ${seconds} s"
            return 1
        fi
        sleep 0.02
    done
}

# find_window SECONDS TITLE-PATTERN: prints the id of the first visible window whose title matches.
find_window() {
    timeout "$1" xdotool search --sync --onlyvisible --name "$2" 2>/dev/null | head -n 1
}

visible_windows() {
    xdotool search --onlyvisible --name . 2>/dev/null | while read -r id; do
        printf '    "%s"\n' "$(xdotool getwindowname "$id" 2>/dev/null)"
    done
}

stop_process() { # PID: ends a process this test started and reaps it
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    return 0
}

require_tools() { # TEST-NAME TOOL...
    local name=$1
    shift
    for tool in "$@"; do
        command -v "$tool" >/dev/null || {
            echo "$name: $tool is missing (scripts/bootstrap installs it)" >&2
            return 1
        }
    done
}

# start_screen SCRATCH-FOLDER WIDTHxHEIGHT: a virtual screen on a free display (the server picks it
# and reports it when it is ready); exports DISPLAY for it and sets `xvfb` to the server's process.
start_screen() {
    local scratch=$1
    export XDG_RUNTIME_DIR="$scratch/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    Xvfb -displayfd 3 -screen 0 "$2x24" -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
    xvfb=$!
    # shellcheck disable=SC2317 # run by wait_until
    display_ready() { [ -s "$scratch/display" ] || ! kill -0 "$xvfb" 2>/dev/null; }
    if ! wait_until 30 "virtual screen" display_ready || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "Xvfb did not start" >&2
        cat "$scratch/xvfb.log" >&2
        return 1
    fi
    DISPLAY=":$(head -n 1 "$scratch/display")"
    export DISPLAY
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY # the real window system, not the tests' offscreen one
    # No session bus: the program must not reach the desktop of whoever runs the tests (nor try to
    # start a bus of its own for this screen).
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-session-bus"
}

# A scratch folder in `work`, and everything started cleaned up when the test ends, however it ends.
begin_session() {
    work=$(mktemp -d)
    xvfb='' sim='' pid=''
    trap end_session EXIT
    trap 'exit 1' INT TERM
}
# shellcheck disable=SC2317 # run by the trap
end_session() {
    stop_process "$pid"
    stop_process "$sim"
    stop_process "$xvfb"
    rm -rf "$work"
}
