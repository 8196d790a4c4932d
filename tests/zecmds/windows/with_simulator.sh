#!/usr/bin/env bash
# Runs a command while the native simulator stands behind Wine's COM port N: starts ze70sim with a
# private port map, points the Wine prefix's dosdevices/comN at its pseudo-terminal, and stops the
# simulator afterwards. The command sees ZECMDS_SIM_PORT=N.
#   with_simulator.sh [--prefix <default Wine prefix>] <ze70sim> <N> [simulator options] -- <command...>
set -euo pipefail
if [ "${1:-}" = --prefix ]; then
    : "${WINEPREFIX:=$2}"
    shift 2
fi
: "${WINEPREFIX:?no Wine prefix}"
export WINEPREFIX
simulator=$1
port=$2
shift 2
options=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    options+=("$1")
    shift
done
[ "${1:-}" = -- ] || { echo "usage: $0 [--prefix DIR] ze70sim N [options] -- command..." >&2; exit 2; }
shift

ports=$(mktemp -d)
"$simulator" --port "$port" --port-dir "$ports" "${options[@]}" >"$ports/log" 2>&1 &
pid=$!
stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -f "$WINEPREFIX/dosdevices/com$port"
    rm -rf "$ports"
}
trap stop EXIT

for _ in $(seq 200); do
    [ -L "$ports/com$port" ] && break
    sleep 0.05
done
if [ ! -L "$ports/com$port" ]; then
    echo "the simulator published no COM$port:" >&2
    cat "$ports/log" >&2
    exit 1
fi
terminal=$(readlink "$ports/com$port")
mkdir -p "$WINEPREFIX/dosdevices"
ln -sfn "$terminal" "$WINEPREFIX/dosdevices/com$port"
echo "COM$port is $terminal"
ZECMDS_SIM_PORT=$port "$@"
