#!/usr/bin/env bash
# Cost of the background watcher `k3ctl-sim auto-profile run` (the simulated
# keyboard stands in for the K3): resident memory, and CPU time over a minute
# with no focus change and over a minute of 10 focus changes a second between
# two windows, under Xvfb with openbox and a private session D-Bus.
# Usage: watcher_bench.sh <k3ctl-sim> [output folder]
# IDLE_S and BUSY_S (60 each) set the two periods; RATE (10) the changes a second.
set -euo pipefail
ctl=$1
out=${2:-$(mktemp -d "${TMPDIR:-/tmp}/k3ap-bench.XXXXXX")}
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/k3ap-work.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$ctl" "$work/"
cp -r "$(dirname "$ctl")/modules" "$work/"
export CTL=$work/$(basename "$ctl") OUT=$out IDLE_S=${IDLE_S:-60} BUSY_S=${BUSY_S:-60} RATE=${RATE:-10}
export XDG_RUNTIME_DIR=$work K3SIM_STATE=$work/sim-state.ini
"$CTL" auto-profile add alpha P03 >/dev/null
"$CTL" auto-profile add beta P05 >/dev/null

xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash -s <<'INNER'
set -uo pipefail
pids=()
trap 'kill "${pids[@]}" 2>/dev/null' EXIT
openbox --sm-disable >/dev/null 2>&1 & pids+=($!)
for i in $(seq 1 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
xmessage -name alpha -geometry 200x60+0+0 alpha & pids+=($!)
xmessage -name beta -geometry 200x60+300+0 beta & pids+=($!)
for i in $(seq 1 100); do
    a=$(xdotool search --classname '^alpha$' 2>/dev/null | head -1); b=$(xdotool search --classname '^beta$' 2>/dev/null | head -1)
    [ -n "$a" ] && [ -n "$b" ] && break; sleep 0.1
done
"$CTL" auto-profile run >"$OUT/watcher.log" 2>&1 & w=$!; pids+=($w)
sleep 3
ticks() { awk '{print $14 + $15}' /proc/$w/stat; }          # user + system, clock ticks
hz=$(getconf CLK_TCK)
rss() { awk '/^VmRSS/ {print $2}' /proc/$w/status; }
hwm() { awk '/^VmHWM/ {print $2}' /proc/$w/status; }
echo "watcher after start: VmRSS $(rss) kB, VmHWM $(hwm) kB"

t0=$(ticks); sleep "$IDLE_S"; t1=$(ticks)
echo "idle ${IDLE_S} s: $((t1 - t0)) ticks of CPU (1 tick = $((1000 / hz)) ms); VmRSS $(rss) kB"

# One xdotool runs the whole minute: a process per change would not keep the pace.
n=$((BUSY_S * RATE))
period=$(awk -v r="$RATE" 'BEGIN { printf "%.3f", 1 / r }')
chain=()
for i in $(seq 1 $n); do
    if [ $((i % 2)) -eq 0 ]; then chain+=(windowactivate "$a"); else chain+=(windowactivate "$b"); fi
    chain+=(sleep "$period")
done
t0=$(ticks); start=$(date +%s.%N)
xdotool "${chain[@]}" 2>/dev/null
t1=$(ticks); stop=$(date +%s.%N)
rate=$(awk -v n=$n -v a=$start -v b=$stop 'BEGIN { printf "%.1f", n / (b - a) }')
echo "busy ${BUSY_S} s: $n focus changes ($rate a second): $((t1 - t0)) ticks of CPU; VmRSS $(rss) kB, VmHWM $(hwm) kB"
sleep 1
echo "switches sent: $(grep -c ': profile P' "$OUT/watcher.log")"
INNER
