#!/usr/bin/env bash
# Wall time of N stations checked at once (N simulators, N orvex-check processes) against one check
# alone, measured side by side in one run. The goal: N at once within 1.2 times one alone when the
# machine has a core per station. Each check captures the encoder signal and then the signal
# strength for --capture seconds from a simulator paced at the line rate, so one check takes about
# twice that plus the identification; stations that disturb each other (the library, the port map,
# the scheduler) show as a ratio above 1.
#
# Usage: check_bench.sh ORVEX_CHECK ZE70SIM [--stations N] [--capture SECONDS] [--rounds R]
set -euo pipefail

check=$1
simulator=$2
shift 2
stations=8
capture=2
rounds=3
while [ $# -gt 0 ]; do
    case $1 in
        --stations) stations=$2; shift 2 ;;
        --capture) capture=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        *) echo "usage: $0 ORVEX_CHECK ZE70SIM [--stations N] [--capture SECONDS] [--rounds R]" >&2; exit 2 ;;
    esac
done

work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config
sim_pids=()
cleanup() {
    for pid in "${sim_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# One simulator per station, COM 1..N, the scale moving five signal periods a second.
for ((port = 1; port <= stations; port++)); do
    "$simulator" --port "$port" --motion constant --velocity 5 >"$work/sim$port.log" 2>&1 &
    sim_pids+=($!)
done
for ((port = 1; port <= stations; port++)); do
    for _ in $(seq 200); do
        [ -e "$XDG_CONFIG_HOME/orvex/ports/com$port" ] && break
        sleep 0.05
    done
    [ -e "$XDG_CONFIG_HOME/orvex/ports/com$port" ] || { echo "simulator on COM$port did not start" >&2; exit 1; }
done

now() { date +%s.%N; }

# Checks ports $1..$2 at once; prints the wall time; fails when a check does not pass.
run_checks() {
    local first=$1 last=$2 start end port failed=0
    local pids=()
    start=$(now)
    for ((port = first; port <= last; port++)); do
        timeout 120 "$check" --port "$port" --json --capture "$capture" >"$work/check$port.json" 2>"$work/check$port.err" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || failed=1
    done
    end=$(now)
    if [ $failed -ne 0 ]; then
        echo "a check did not pass:" >&2
        cat "$work"/check*.err >&2
        exit 1
    fi
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }'
}

echo "orvex-check: $stations stations at once against one alone ($(nproc) cores, --capture $capture, $rounds rounds)"
printf "%-7s %12s %16s %8s\n" round "1 alone (s)" "$stations at once (s)" ratio
ratios=()
for ((round = 1; round <= rounds; round++)); do
    alone=$(run_checks 1 1)
    together=$(run_checks 1 "$stations")
    ratio=$(awk -v a="$alone" -v t="$together" 'BEGIN { printf "%.3f", t / a }')
    ratios+=("$ratio")
    printf "%-7s %12s %16s %8s\n" "$round" "$alone" "$together" "$ratio"
done
median=$(printf "%s\n" "${ratios[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo "median ratio $median (goal <= 1.2 with a core per station)"
