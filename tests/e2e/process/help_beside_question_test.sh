#!/usr/bin/env bash
# Help from the "Cannot Detect" question is readable while the question waits. The real OrvexSetup runs
# without electronics as its own process on a virtual X screen with a window manager (openbox), which
# keeps a question above the main window it belongs to. Help on the question opens the help window; the
# question comes back at once. The help window must then be above the main window and the question,
# and a click into it must make it the active window (not the main window behind it). Ignore on the
# question still leads to demo mode.
# Usage: help_beside_question_test.sh ORVEXSETUP
set -uo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/x_session.sh"

if [ $# -ne 1 ]; then
    echo "usage: $0 ORVEXSETUP" >&2
    exit 2
fi
program=$1
startup_s=120 # the search through every port before the question, on a busy machine

require_tools help_beside_question_test Xvfb xdotool xprop openbox || exit 1

begin_session
start_screen "$work" 1280x1024 || exit 1
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/orvex/ports" # a port map with no port: nothing answers
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!

fail() {
    echo "FAILED: $*"
    echo "the program said:"
    sed 's/^/    | /' "$work/program.log" 2>/dev/null | tail -n 40
    stop_process "$wm"
    exit 1
}

# shellcheck disable=SC2317 # run by wait_until
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
wait_until 20 "window manager" wm_running || fail "openbox did not start"

"$program" >"$work/program.log" 2>&1 &
pid=$!
question=$(find_window "$startup_s" "^Warning\$")
[ -n "$question" ] || fail "no \"Cannot Detect\" question"
timeout 10 xdotool windowactivate --sync "$question" || fail "the question took no focus"
xdotool key --delay 200 Tab Tab Return # Retry (default), Ignore, Help
help=$(find_window 20 "^Orvex Software Help\$")
[ -n "$help" ] || fail "Help opened no help window"
main=$(find_window 10 "^Tessel Orvex Software")
[ -n "$main" ] || fail "no main window"

# Bottom to top, as the window manager stacks them.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
position() { # WINDOW-ID: its place in the stacking order, counting from the bottom
    local id n=0
    for id in $(stacking); do
        n=$((n + 1))
        [ "$((id))" -eq "$1" ] && { echo "$n"; return 0; }
    done
    echo 0
}
# shellcheck disable=SC2317 # run by wait_until
question_back() { [ -n "$(xdotool search --onlyvisible --name "^Warning\$" 2>/dev/null)" ]; }
wait_until 20 "question asked again" question_back || fail "the question did not come back"
question=$(xdotool search --onlyvisible --name "^Warning\$" | head -n 1)
# shellcheck disable=SC2317 # run by wait_until
help_on_top() { [ "$(position "$help")" -gt "$(position "$main")" ] && [ "$(position "$help")" -gt "$(position "$question")" ]; }
if ! wait_until 10 "help above the main window and the question" help_on_top; then
    for id in $(stacking); do echo "    $(xdotool getwindowname "$id")"; done
    fail "the help window is not in front"
fi
echo "stacked, bottom to top: $(for id in $(stacking); do printf '"%s" ' "$(xdotool getwindowname "$id")"; done)"

# A click into the help's text: the help takes it.
eval "$(xdotool getwindowgeometry --shell "$help")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
# shellcheck disable=SC2317 # run by wait_until
help_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$help" ]; }
wait_until 10 "help window active after a click into it" help_active ||
    fail "the click went to \"$(xdotool getactivewindow getwindowname 2>/dev/null)\""

# The question still waits and still answers.
timeout 10 xdotool windowactivate --sync "$question" || fail "the question took no focus"
xdotool key --delay 200 Tab Return # Ignore
demo=$(find_window 30 " - Demo Mode\$")
[ -n "$demo" ] || fail "Ignore did not lead to demo mode"
stop_process "$wm"
echo "passed"
