#!/usr/bin/env bash
# The built program ends when the technician asks it to. File > "E&xit" (Alt+F, X) or the window
# manager's close button, answered Yes to "Close Orvex Software? " (Return on the default Yes), in live
# mode (the simulator as COM3) and in demo mode (no electronics: the "Cannot Detect" question answered
# Ignore). The real OrvexSetup runs as its own process on a virtual X screen and is driven with the
# keyboard as a user would; it must end with status 0, its main window gone within 2 s of taking the
# Yes (it ends 1400 ms after Yes). Both moments are the program's own signs, its close question and
# then its main window leaving the screen, so that neither xdotool's start-up nor a late test shell
# counts against the program. Every wait has a deadline; whatever was started is killed on the way out.
# Usage: program_exit_test.sh ORVEXSETUP ZE70SIM SEND_WINDOW_CLOSE WAIT_WINDOW_GONE [SANITIZER_ALLOWANCE_MS]
# A sanitizer build's program is slower at everything it does; SANITIZER_ALLOWANCE_MS is added to the
# 2 s for it.
set -uo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/x_session.sh"

if [ $# -lt 4 ] || [ $# -gt 5 ]; then
    echo "usage: $0 ORVEXSETUP ZE70SIM SEND_WINDOW_CLOSE WAIT_WINDOW_GONE [SANITIZER_ALLOWANCE_MS]" >&2
    exit 2
fi
program=$1 simulator=$2 send_close=$3 wait_gone=$4
budget_ms=$((2000 + ${5:-0}))
startup_s=60 # start-up on a busy machine: search, the found text's pause, first window

# name                electronics  how the close is asked
cases=(
    "live-file-exit     simulator    file-exit"
    "demo-file-exit     none         file-exit"
    "live-close-button  simulator    close-button"
    "demo-close-button  none         close-button"
)

require_tools program_exit_test Xvfb xdotool || exit 1

begin_session
stop_case() {
    stop_process "$pid"
    stop_process "$sim"
    pid='' sim=''
}

start_screen "$work" 1024x768 || exit 1

# watch_window WINDOW NAME: starts watching WINDOW leave the screen (wait_window_gone into $dir/NAME)
# and returns once the watch is on.
watch_window() {
    local window=$1 name=$2
    "$wait_gone" "$window" 30 >"$dir/$name" 2>"$dir/$name.log" &
    eval "watcher_$name=$!"
    local watcher=$!
    # shellcheck disable=SC2317 # run by wait_until
    watching() { grep -q '^watching$' "$dir/$name" || ! kill -0 "$watcher" 2>/dev/null; }
    wait_until 10 "watch on window $window" watching && grep -q '^watching$' "$dir/$name"
}

# window_gone NAME VARIABLE: sets VARIABLE to when the watched window went (milliseconds since the
# epoch); false when it did not go.
window_gone() {
    local watcher_var="watcher_$1"
    wait "${!watcher_var}" || { sed 's/^/    | /' "$dir/$1.log"; return 1; }
    printf -v "$2" '%s' "$(sed -n 2p "$dir/$1")"
}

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
    # Both windows watched before Return: the close question going is the program taking the Yes,
    # the main window going is the program's end (what runs after it in the process, such as the
    # sanitizers' leak scan, is no part of the program's exit).
    watch_window "$confirm" yes || return 1
    watch_window "$main" end || return 1
    xdotool key Return
    local yes_ms end_ms
    window_gone yes yes_ms || { echo "  the close question did not go after Return"; return 1; }
    window_gone end end_ms || { echo "  the main window did not go after Yes"; return 1; }

    if ! wait_until 20 "end of the program" test -s "$dir/exit"; then
        echo "  still running 20 s after Yes; windows on screen:"
        visible_windows
        return 1
    fi
    local status ended_ms
    read -r status ended_ms <"$dir/exit"
    pid=''
    local took=$((end_ms - yes_ms))
    echo "  exit status $status; main window gone ${took} ms after Yes, process ended $((ended_ms - yes_ms)) ms after"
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
