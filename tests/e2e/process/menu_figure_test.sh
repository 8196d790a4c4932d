#!/usr/bin/env bash
# A loaded figure stays on screen while the technician uses the menus. The real OrvexSetup runs in demo
# mode as its own process on a virtual X screen without a window manager and loads an encoder signal,
# a signal strength and a position file in turn (File > Load..., the file dialog, the "loaded"
# message), each onto its display. The File menu is then opened with the mouse and closed with
# Escape: the figure's trace pixels on the screen must be the same before and after. Last, another
# application comes to the front and the main window is clicked back: that clears the plot area to
# its grid, as the main window always did when it came back to the front.
# Usage: menu_figure_test.sh ORVEXSETUP WRITE_FIGURE_FILES COUNT_TRACE_PIXELS
set -uo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/x_session.sh"

if [ $# -ne 3 ]; then
    echo "usage: $0 ORVEXSETUP WRITE_FIGURE_FILES COUNT_TRACE_PIXELS" >&2
    exit 2
fi
program=$1 write_files=$2 count_pixels=$3
startup_s=120 # the search through every port before the "Cannot Detect" question, on a busy machine
# A figure lights hundreds of pixels; the labels beside an empty plot light some, too.
figure_pixels=400

require_tools menu_figure_test Xvfb xdotool xmessage || exit 1

begin_session
start_screen "$work" 1280x1024 || exit 1
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/orvex/ports" "$work/files" # a port map with no port: nothing answers
"$write_files" "$work/files" || exit 1
other=''

fail() {
    echo "FAILED: $*"
    echo "the program said:"
    sed 's/^/    | /' "$work/program.log" 2>/dev/null | tail -n 40
    stop_process "$other"
    exit 1
}

lit() { "$count_pixels" 2>/dev/null; }
# The screen the same for a while: the program has drawn and taken every activation.
settled_count() {
    local previous now
    previous=$(lit)
    for _ in $(seq 20); do
        sleep 0.5
        now=$(lit)
        [ "$now" = "$previous" ] && { echo "$now"; return 0; }
        previous=$now
    done
    echo "$now"
}

"$program" >"$work/program.log" 2>&1 &
pid=$!
question=$(find_window "$startup_s" "^Warning\$")
[ -n "$question" ] || fail "no \"Cannot Detect\" question"
timeout 10 xdotool windowfocus --sync "$question" || fail "the question took no focus"
xdotool key --delay 200 Tab Return # Retry (default), Ignore: demo mode
main=$(find_window 30 " - Demo Mode\$")
[ -n "$main" ] || fail "Ignore did not lead to demo mode"
eval "$(xdotool getwindowgeometry --shell "$main")"
file_menu_x=$((X + 15)) file_menu_y=$((Y + 10))

for file in circle.lis strength.str swing.pos; do
    echo "$file"
    timeout 10 xdotool windowfocus --sync "$main" || fail "the main window took no focus"
    xdotool key --delay 300 alt+f l
    chooser=$(find_window 20 "^Choose Data File to Open\$")
    [ -n "$chooser" ] || fail "File > Load... opened no file dialog"
    timeout 10 xdotool windowfocus --sync "$chooser" || fail "the file dialog took no focus"
    sleep 0.5 # the dialog puts the keyboard into its file name field once it is shown
    # The field may hold the last name, selected or not: replace it.
    xdotool key ctrl+a
    xdotool type --delay 20 "$work/files/$file"
    xdotool key Return
    loaded=$(find_window 20 "^Information\$")
    [ -n "$loaded" ] || fail "no message after loading $file"
    timeout 10 xdotool windowfocus --sync "$loaded" || fail "the message took no focus"
    xdotool key Return
    before=$(settled_count)
    echo "  loaded: $before trace pixels"
    [ "$before" -ge "$figure_pixels" ] || fail "no figure drawn from $file"

    xdotool mousemove "$file_menu_x" "$file_menu_y" click 1
    sleep 0.5
    xdotool key Escape
    after=$(settled_count)
    echo "  after File, Escape: $after trace pixels"
    [ "$after" -eq "$before" ] || fail "opening and closing the File menu changed the figure of $file"
done

# Another application in front, then the main window clicked: the window came back to the front.
xmessage -geometry +700+700 "another application" >/dev/null 2>&1 &
other=$!
away=$(find_window 20 "^xmessage\$")
[ -n "$away" ] || fail "no other application on the screen"
timeout 10 xdotool windowfocus --sync "$away" || fail "the other application took no focus"
sleep 1
xdotool mousemove $((X + 600)) $((Y + 30)) click 1
timeout 10 xdotool windowfocus --sync "$main" || fail "the main window took no focus back"
# shellcheck disable=SC2317 # run by wait_until
cleared() { [ $(($(lit) * 2)) -lt "$before" ]; }
wait_until 10 "plot area cleared after coming back to the front" cleared || fail "still $(lit) trace pixels"
stop_process "$other"
echo "passed"
