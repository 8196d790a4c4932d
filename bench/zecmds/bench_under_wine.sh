#!/usr/bin/env bash
# zecmds.dll under Wine against the native simulator, beside the Linux library against the same
# simulator, in one run: bench_zecmds_port on Linux and under Wine, on a paced line and on one that
# answers at once. Needs scripts/build release and scripts/build windows.
#   bench/zecmds/bench_under_wine.sh [--seconds S]   (each measured run, default 5)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=5
if [ "${1:-}" = --seconds ]; then
    seconds=$2
fi
port=12
simulator=$PWD/build/release/sim/ze70sim
native_bench=$PWD/build/release/bench/zecmds/bench_zecmds_port
windows_bench=$PWD/build/windows64/bin/bench_zecmds_port.exe
pty_parity=$PWD/build/windows64/tests/zecmds/windows/wine_pty_parity.so
for needed in "$simulator" "$native_bench" "$windows_bench" "$pty_parity"; do
    [ -e "$needed" ] || { echo "missing $needed: scripts/build release and scripts/build windows first" >&2; exit 1; }
done
# The electronics of bench_zecmds: a scale moving back and forth, with noise on the signals.
electronics=(--baud 38400 --motion backforth --shape sine --amplitude 3 --cycle 2 --noise 5)

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/bench-wine.XXXXXX")
config=$(mktemp -d "${TMPDIR:-/tmp}/bench-config.XXXXXX")
export WINEPREFIX
wine_run=(cmake/wine-run --loader /usr/lib/wine/wine64)
trap 'cmake/wine-run --stop; rm -rf "$WINEPREFIX" "$config"' EXIT
echo "Creating the Wine prefix..."
"${wine_run[@]}" --start

# Linux: the library finds COM N through the simulator's entry in the port map.
native() {
    local pid
    XDG_CONFIG_HOME=$config "$simulator" --port "$port" "${electronics[@]}" "$@" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 200); do
        [ -L "$config/orvex/ports/com$port" ] && break
        sleep 0.05
    done
    XDG_CONFIG_HOME=$config "$native_bench" --port "$port" --seconds "$seconds" ${unpaced:+--unpaced} || true
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

# Windows: zecmds.dll under Wine, Wine's COM N standing for the simulator's pseudo-terminal.
windows() {
    tests/zecmds/windows/with_simulator.sh "$simulator" "$port" "${electronics[@]}" "$@" -- \
        env LD_PRELOAD="$pty_parity" "${wine_run[@]}" "$windows_bench" --port "$port" --seconds "$seconds" \
        ${unpaced:+--unpaced}
}

unpaced=
echo; echo "=== Linux, libzecmds.so, paced line"; native
echo; echo "=== Windows under Wine, zecmds.dll, paced line"; windows
unpaced=1
echo; echo "=== Linux, libzecmds.so, line answering at once"; native --no-pacing
echo; echo "=== Windows under Wine, zecmds.dll, line answering at once"; windows --no-pacing
