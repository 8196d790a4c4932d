#!/usr/bin/env bash
# The built program ends when the technician asks it to. File > "E&xit" (Alt+F, X) or the window
# manager's close button, answered Yes to "Close Orvex Software? " (Return on the default Yes), in live
# mode (the simulator as COM3) and in demo mode (no electronics: the "Cannot Detect" question answered
# Ignore). The real OrvexSetup runs as its own process on a virtual X screen and is driven with the
# keyboard as a user would; it must exit with status 0 within 2 s of the Yes keystroke (it ends 1400 ms
# after Yes), or with status 1 when its settings could not be saved at the end. Every wait has a deadline; whatever was started is killed on the way out.
# Usage: program_exit_test.sh ORVEXSETUP ZE70SIM SEND_WINDOW_CLOSE [SANITIZER_ALLOWANCE_MS]
# A sanitizer build's process does more after the program's own end (the leak scan, releasing shadow
# memory); SANITIZER_ALLOWANCE_MS is added to the 2 s for it.
set -uo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/x_session.sh"

if [ $# -lt 3 ] || [ $# -gt 4 ]; then
    echo "usage: $0 ORVEXSETUP ZE70SIM SEND_WINDOW_CLOSE [SANITIZER_ALLOWANCE_MS]" >&2
    exit 2
fi
program=$1 simulator=$2 send_close=$3
budget_ms=$((2000 + ${4:-0}))
startup_s=60 # start-up on a busy machine: search, the found text's pause, first window

# name                  electronics  how the close is asked  settings at the end
# (unsaved: a folder stands where the settings file belongs, so the save at the end fails; the
# program says so, and once the message is answered it ends with status 1)
cases=(
    "live-file-exit       simulator    file-exit     saved"
    "demo-file-exit       none         file-exit     saved"
    "live-close-button    simulator    close-button  saved"
    "demo-close-button    none         close-button  saved"
    "live-settings-lost   simulator    file-exit     unsaved"
)

require_tools program_exit_test Xvfb xdotool || exit 1

begin_session
stop_case() {
    stop_process "$pid"
    stop_process "$sim"
    pid='' sim=''
}

start_screen "$work" 1024x768 || exit 1

# run_case NAME ELECTRONICS CLOSE SETTINGS: 0 when the program ended in time with its status.
run_case() {
    local name=$1 electronics=$2 close=$3 settings=$4
    local dir="$work/$name"
    # The port map alone defines the ports: empty unless the simulator publishes COM3, so no real
    # device is ever opened.
    export XDG_CONFIG_HOME="$dir/config"
    mkdir -p "$XDG_CONFIG_HOME/orvex/ports"
    [ "$settings" = saved ] || mkdir -p "$XDG_CONFIG_HOME/orvex/orvex70.ini"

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
    local expected=0
    if [ "$settings" = unsaved ]; then
        expected=1
        local told
        told=$(find_window 30 "^Warning\$")
        [ -n "$told" ] || { echo "  no message that the settings were not saved"; return 1; }
        timeout 10 xdotool windowfocus --sync "$told" || { echo "  the message took no focus"; return 1; }
        yes_ms=$(now_ms) # the end is timed from the answer to the message
        xdotool key Return
    fi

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
    [ "$status" -eq "$expected" ] || { echo "  expected exit status $expected"; return 1; }
    [ "$took" -le "$budget_ms" ] || { echo "  expected the end within ${budget_ms} ms of Yes"; return 1; }
}

failed=0
for row in "${cases[@]}"; do
    read -r name electronics close settings <<<"$row"
    mkdir -p "$work/$name"
    echo "case $name (electronics: $electronics, close: $close, settings: $settings)"
    if run_case "$name" "$electronics" "$close" "$settings"; then
        echo "  passed"
    else
        failed=1
        echo "  FAILED; the program said:"
        sed 's/^/    | /' "$work/$name/program.log" 2>/dev/null | tail -n 40
    fi
    stop_case
done
exit "$failed"
