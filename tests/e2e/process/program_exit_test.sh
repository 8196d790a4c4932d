#!/usr/bin/env bash
# The built program ends when the technician asks it to. File > "E&xit" (Alt+F, X) or the window
# manager's close button, answered Yes to "Close Orvex Software? " (Return on the default Yes), in live
# mode (the simulator as COM3) and in demo mode (no electronics: the "Cannot Detect" question answered
# Ignore). The real OrvexSetup runs as its own process on a virtual X screen and is driven with the
# keyboard as a user would; it must exit with status 0 within 2 s of the Yes keystroke (it ends 1400 ms
# after Yes). Every wait has a deadline; whatever was started is killed on the way out.
# Usage: program_exit_test.sh ORVEXSETUP ZE70SIM SEND_WINDOW_CLOSE [SANITIZER_ALLOWANCE_MS]
# A sanitizer build's process does more after the program's own end (the leak scan, releasing shadow
# memory); SANITIZER_ALLOWANCE_MS is added to the 2 s for it.
set -uo pipefail

if [ $# -lt 3 ] || [ $# -gt 4 ]; then
    echo "usage: $0 ORVEXSETUP ZE70SIM SEND_WINDOW_CLOSE [SANITIZER_ALLOWANCE_MS]" >&2
    exit 2
fi
program=$1 simulator=$2 send_close=$3
budget_ms=$((2000 + ${4:-0}))
startup_s=60 # start-up on a busy machine: search, the found text's pause, first window

# name                electronics  how the close is asked
cases=(
    "live-file-exit     simulator    file-exit"
    "demo-file-exit     none         file-exit"
    "live-close-button  simulator    close-button"
    "demo-close-button  none         close-button"
)

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || {
        echo "program_exit_test: $tool is missing (scripts/bootstrap installs it)" >&2
        exit 1
    }
done

work=$(mktemp -d)
xvfb='' sim='' pid=''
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
stop_case() {
    stop_process "$pid"
    stop_process "$sim"
    pid='' sim=''
}
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    stop_case
    stop_process "$xvfb"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

now_ms() { date +%s%3N; }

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

# A virtual screen on a free display (the server picks it and reports it when it is ready).
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
# shellcheck disable=SC2317 # run by wait_until
display_ready() { [ -s "$work/display" ] || ! kill -0 "$xvfb" 2>/dev/null; }
if ! wait_until 30 "virtual screen" display_ready || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "program_exit_test: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
unset QT_QPA_PLATFORM WAYLAND_DISPLAY # the real window system, not the tests' offscreen one
# No session bus: the program must not reach the desktop of whoever runs the tests (nor try to start
# a bus of its own for this screen).
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"

# run_case NAME ELECTRONICS CLOSE: 0 when the program ended in time with status 0.
run_case() {
    local name=$1 electronics=$2 close=$3
    local dir="$work/$name"
    # The port map alone defines the ports: empty unless the simulator publishes COM3, so no real
    # device is ever opened.
    export XDG_CONFIG_HOME="$dir/config"
    mkdir -p "$XDG_CONFIG_HOME/orvex/ports"

    if [ "$electronics" = simulator ]; then
        "$simulator" --port 3 >"$dir/simulator.log" 2>&1 &
        sim=$!
        wait_until 30 "COM3 from the simulator" test -e "$XDG_CONFIG_HOME/orvex/ports/com3" || return 1
    fi

    # The program's exit status and the moment it ended, written as it ends.
    (
        "$program" >"$dir/program.log" 2>&1 &
        echo $! >"$dir/pid"
        wait $!
        echo "$? $(now_ms)" >"$dir/exit"
    ) &
    wait_until 10 "program process" test -s "$dir/pid" || return 1
    pid=$(cat "$dir/pid")

    local main
    if [ "$electronics" = simulator ]; then
        main=$(find_window "$startup_s" " - Displaying Live Data\$")
        [ -n "$main" ] || { echo "  the program did not go live"; return 1; }
    else
        local question
        question=$(find_window "$startup_s" "^Warning\$")
        [ -n "$question" ] || { echo "  no \"Cannot Detect\" question"; return 1; }
        # Buttons Retry (default), Ignore, Help: Tab to Ignore, Return.
        timeout 10 xdotool windowfocus --sync "$question" || { echo "  the question took no focus"; return 1; }
        xdotool key --delay 200 Tab Return
        main=$(find_window 30 " - Demo Mode\$")
        [ -n "$main" ] || { echo "  Ignore did not lead to demo mode"; return 1; }
    fi

    case $close in
    file-exit)
        timeout 10 xdotool windowfocus --sync "$main" || { echo "  the main window took no focus"; return 1; }
        xdotool key --delay 300 alt+f x
        ;;
    close-button)
        "$send_close" "$main" || return 1
        ;;
    esac
    local confirm
    confirm=$(find_window 30 "^Confirmation\$")
    [ -n "$confirm" ] || { echo "  no close question"; return 1; }
    [ ! -e "$dir/exit" ] || { echo "  the program ended before Yes"; return 1; }
    timeout 10 xdotool windowfocus --sync "$confirm" || { echo "  the close question took no focus"; return 1; }
    local yes_ms
    yes_ms=$(now_ms)
    xdotool key Return

    if ! wait_until 20 "end of the program" test -s "$dir/exit"; then
        echo "  still running 20 s after Yes; windows on screen:"
        visible_windows
        return 1
    fi
    local status ended_ms
    read -r status ended_ms <"$dir/exit"
    pid=''
    local took=$((ended_ms - yes_ms))
    echo "  exit status $status, ${took} ms after Yes"
    [ "$status" -eq 0 ] || { echo "  expected exit status 0"; return 1; }
    [ "$took" -le "$budget_ms" ] || { echo "  expected the end within ${budget_ms} ms of Yes"; return 1; }
}

failed=0
for row in "${cases[@]}"; do
    read -r name electronics close <<<"$row"
    mkdir -p "$work/$name"
    echo "case $name (electronics: $electronics, close: $close)"
    if run_case "$name" "$electronics" "$close"; then
        echo "  passed"
    else
        failed=1
        echo "  FAILED; the program said:"
        sed 's/^/    | /' "$work/$name/program.log" 2>/dev/null | tail -n 40
    fi
    stop_case
done
exit "$failed"
