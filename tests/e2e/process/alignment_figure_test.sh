#!/usr/bin/env bash
# The Lissajous figure stays on screen while the technician works with the Alignment window beside
# it. The real OrvexSetup runs as its own process on a virtual X screen against ze70sim (the scale
# moving), driven as a user drives it: F3 for the Encoder Signal display, Ctrl+L for the Alignment
# window, a click into that window to read it, then a click on Stop in the main window. The figure's
# trace pixels outside the Alignment window are counted from the screen, live and after Stop: coming
# back to the main window must not wipe the figure. Every wait has a deadline; whatever was started is
# killed on the way out.
# Usage: alignment_figure_test.sh ORVEXSETUP ZE70SIM COUNT_TRACE_PIXELS
set -uo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/x_session.sh"

if [ $# -ne 3 ]; then
    echo "usage: $0 ORVEXSETUP ZE70SIM COUNT_TRACE_PIXELS" >&2
    exit 2
fi
program=$1 simulator=$2 count_pixels=$3
startup_s=60 # start-up on a busy machine: search, the found text's pause, first window
# A hang guard, not a speed goal: on a busy machine the stream, the drawing and each start of the
# pixel counter all run late.
figure_s=60
# The Stop button of the layout for a 1280 x 1024 screen (the layout is fixed by the screen size).
stop_x=550 stop_y=103
# A figure: the circle of the moving scale lights several hundred pixels; an empty plot none.
figure_pixels=150

require_tools alignment_figure_test Xvfb xdotool || exit 1

begin_session
start_screen "$work" 1280x1024 || exit 1
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/orvex/ports"

fail() {
    echo "FAILED: $*"
    echo "the program said:"
    sed 's/^/    | /' "$work/program.log" 2>/dev/null | tail -n 40
    exit 1
}

"$simulator" --port 3 --motion backforth --amplitude 20 --cycle 8 >"$work/simulator.log" 2>&1 &
sim=$!
wait_until 30 "COM3 from the simulator" test -e "$XDG_CONFIG_HOME/orvex/ports/com3" || fail "no simulator"
"$program" >"$work/program.log" 2>&1 &
pid=$!
main=$(find_window "$startup_s" " - Displaying Live Data\$")
[ -n "$main" ] || fail "the program did not go live"

# Lit trace pixels on the screen outside the Alignment window (when it is known).
outside=()
lit() { "$count_pixels" "${outside[@]}" 2>/dev/null; }
# shellcheck disable=SC2317 # run by wait_until
figure_shown() { [ "$(lit)" -ge "$figure_pixels" ]; }

timeout 10 xdotool windowfocus --sync "$main" || fail "the main window took no focus"
xdotool key F3
wait_until "$figure_s" "live figure on the Encoder Signal display" figure_shown || fail "no figure: $(lit) pixels"

xdotool key ctrl+l
alignment=$(find_window 20 "^Alignment\$")
[ -n "$alignment" ] || fail "Ctrl+L opened no Alignment window"
eval "$(xdotool getwindowgeometry --shell "$alignment")"
outside=(--outside "$X" "$Y" "$WIDTH" "$HEIGHT")
echo "Alignment window at ${X},${Y}, ${WIDTH} x ${HEIGHT}"
wait_until "$figure_s" "live figure beside the Alignment window" figure_shown || fail "no figure: $(lit) pixels"

# Reading the numbers: a click into the Alignment window makes it the active window.
xdotool mousemove $((X + 20)) $((Y + HEIGHT / 2)) click 1
# shellcheck disable=SC2317 # run by wait_until
alignment_focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$alignment" ]; }
wait_until 10 "Alignment window with the focus" alignment_focused || fail "the click did not activate it"
sleep 0.5
echo "live beside the Alignment window: $(lit) trace pixels"

# Back to the main window with a click on Stop.
xdotool mousemove "$stop_x" "$stop_y" click 1
# shellcheck disable=SC2317 # run by wait_until
stopped() { xdotool getwindowname "$main" 2>/dev/null | grep -q " - Data Display Stopped\$"; }
wait_until 20 "stopped display" stopped || fail "Stop was not taken: \"$(xdotool getwindowname "$main")\""
sleep 1
after=$(lit)
echo "after Stop: $after trace pixels"
[ "$after" -ge "$figure_pixels" ] || fail "the figure was wiped coming back to the main window"
echo "passed"
