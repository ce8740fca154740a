#!/usr/bin/env bash
# CPU cost of the lighting preview in the real program on the simulated
# keyboard, under Xvfb: the program starts with no page shown (the idle
# window, preview stopped), then its COLOR page is opened and the keyboard
# reports each effect in turn at its fastest speed, brightness 63 and the
# colour loop (as a keyboard's own lighting key would), SECONDS each, with
# key presses at typing speed through the desktop-wide capture. The process's
# CPU time comes from /proc. Tick counts are not visible from outside; the
# harness benchmark (preview_bench.sh) has them.
# Usage: program_bench.sh <k3config-sim>
# Environment: ROUNDS (3), PHASE_SECONDS (10), RENDERER (software | opengl;
# software, the renderer chosen where there is no GPU), EFFECTS (the codes
# to measure, "0 1 ... 11").
set -euo pipefail
program=$(realpath "$1")
rounds=${ROUNDS:-3}
seconds=${PHASE_SECONDS:-10}
renderer=${RENDERER:-software}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/"
# The shipped files, never the folder beside the program, which a run rewrites
# (a skin chosen there would make every start load two skins' pictures).
. "$(cd "$(dirname "$0")" && pwd)/../../tests/support/program-copy.sh"
cp -r "$(k3_pristine_modules "$program")" "$work/modules"
# English, animations and sounds off.
sed -i -e 's|^2=.*|2=1|' -e 's|^3=.*|3=1|' -e 's|^4=.*|4=1|' "$work/modules/setting/apConfig.bin"

export PROG=$work/$(basename "$program") WORK=$work ROUNDS=$rounds SECS=$seconds REND=$renderer
export EFFECTS=${EFFECTS:-0 1 2 3 4 5 6 7 8 9 10 11}
export QT_LOGGING_RULES="qt.multimedia*=false"
[ "$renderer" = software ] && export QT_QUICK_BACKEND=software
echo "lighting preview in the program: $rounds rounds, $seconds s per phase, renderer: $renderer"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at start"
timeout $((rounds * (14 * (seconds + 3) + 30) + 60)) \
    xvfb-run -a -s "-screen 0 1280x800x24" bash -s <<'INNER'
set -uo pipefail
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
for r in $(seq 1 "$ROUNDS"); do
    state=$WORK/sim-state-$r.ini
    printf '[keyboard]\ncurrent=00\n[profile0]\nledType=003f0100070000\n' >"$state"
    fifo=$WORK/ctl-$r
    rm -f "$fifo"; mkfifo "$fifo"
    K3SIM_STATE=$state K3SIM_CTL=$fifo "$PROG" >>"$WORK/program.log" 2>&1 &
    pid=$!
    wid=""
    for i in $(seq 1 100); do
        wid=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -1) && [ -n "$wid" ] && break
        sleep 0.1
    done
    [ -n "$wid" ] || { echo "no window" >&2; kill $pid; exit 1; }
    sleep 3
    # One phase: SECS seconds of the process's CPU time while typing.
    measure() {
        xdotool key --delay 100 $(for i in $(seq 1 $((SECS * 10))); do echo g h j k l; done | tr ' ' '\n' | head -$((SECS * 10))) &
        typer=$!
        local t0 c0 c1 t1
        t0=$(date +%s%N); c0=$(cpu_ticks $pid)
        sleep "$SECS"
        c1=$(cpu_ticks $pid); t1=$(date +%s%N)
        wait $typer 2>/dev/null
        echo "renderer=$REND round=$r phase=$1 interval=0 ticks=0 nominal=0 frames=0 cpu_ms=$(( (c1 - c0) * 1000 / hz )) wall_ms=$(( (t1 - t0) / 1000000 ))"
    }
    measure idle
    xdotool mousemove --window "$wid" 80 292 click 1   # COLOR
    sleep 2
    order=$EFFECTS
    [ $((r % 2)) -eq 0 ] && order=$(echo $EFFECTS | tr ' ' '\n' | tac)
    for e in $order; do
        echo "report $e 63 1 0 7 0 0" >"$fifo"
        sleep 1.5
        measure "$e"
    done
    xdotool mousemove --window "$wid" 80 292 click 1   # COLOR again: the page goes, the preview stops
    sleep 2
    measure idle
    kill -TERM $pid 2>/dev/null; wait $pid 2>/dev/null
    echo "round $r done" >&2
done >"$WORK/lines"
INNER
awk -f "$(dirname "$0")/summary.awk" "$work/lines"
