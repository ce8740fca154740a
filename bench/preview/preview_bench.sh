#!/usr/bin/env bash
# CPU cost of the lighting preview per effect, in a real window under Xvfb.
# Each round starts a bare Qt Quick window (one rectangle) and the preview's
# documents in the program's view class, then measures, in that one process,
# the idle window (preview stopped) and every effect at its fastest speed with
# key presses at typing speed, SECONDS each; the effect order alternates
# between rounds. Prints the medians over the rounds.
# Usage: preview_bench.sh <bench_preview> <PreviewHarness.qml> <BareWindow.qml>
# Environment: ROUNDS (3), PHASE_SECONDS (10), RENDERER (software | opengl | both;
# software, the renderer chosen where there is no GPU).
set -euo pipefail
bench=$1
harness=$(realpath "$2")
bare=$(realpath "$3")
rounds=${ROUNDS:-3}
seconds=${PHASE_SECONDS:-10}
renderer=${RENDERER:-software}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case $renderer in
software) renderers=(software) ;;
opengl) renderers=(opengl) ;;
both) renderers=(software opengl) ;;
*) echo "RENDERER must be software, opengl or both" >&2; exit 2 ;;
esac

forward="idle,0,1,2,3,4,5,6,7,8,9,10,11,idle"
backward="idle,11,10,9,8,7,6,5,4,3,2,1,0,idle"

export BENCH=$bench HARNESS=$harness BARE=$bare ROUNDS=$rounds SECS=$seconds WORK=$work
export FORWARD=$forward BACKWARD=$backward RENDERERS="${renderers[*]}"
export QT_LOGGING_RULES="qt.multimedia*=false"
echo "lighting preview benchmark: $rounds rounds, $seconds s per phase, renderer(s): ${renderers[*]}"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at start"
timeout $((rounds * ${#renderers[@]} * (16 * seconds + 60) + 60)) \
    xvfb-run -a -s "-screen 0 1280x800x24" bash -s <<'INNER'
set -uo pipefail
for r in $(seq 1 "$ROUNDS"); do
    order=$FORWARD
    [ $((r % 2)) -eq 0 ] && order=$BACKWARD
    for rend in $RENDERERS; do
        if [ "$rend" = software ]; then export QT_QUICK_BACKEND=software; else unset QT_QUICK_BACKEND; fi
        "$BENCH" bare "$BARE" "$SECS" 2>/dev/null | grep "^phase=" | sed "s/^/renderer=$rend round=$r /" >>"$WORK/lines"
        "$BENCH" preview "$HARNESS" "$SECS" "$order" 2>/dev/null | grep "^phase=" | sed "s/^/renderer=$rend round=$r /" >>"$WORK/lines"
        echo "round $r ($rend) done" >&2
    done
done
# The scripts alone, without drawing: what a tick costs.
QT_QUICK_BACKEND=software "$BENCH" scripts "$HARNESS" 3000 2>/dev/null | grep "^scripts " >"$WORK/scripts"
INNER

awk -f "$(dirname "$0")/summary.awk" "$work/lines"
# Scripts' share at the fastest speed: CPU per tick (in batches of five, as a
# trigger runs them at the fastest speeds) times ticks per second.
echo
echo "the scripts alone (ticks run without drawing), at the fastest speed:"
awk 'BEGIN { split("600 16 10 22 15 10 7 15 30 10 7 10", iv, " ") }
     { e = $2; sub(/effect=/, "", e); b = $4; sub(/.*=/, "", b)
       printf "  0x%02X  %6.1f us per tick  %5.1f %% of one core\n", e, b, b / 10 / iv[e + 1] }' "$work/scripts"
echo "the rest of an effect's CPU beyond idle is the scene graph: labels' text nodes rebuilt, painting, the window's flush."
echo
echo "ticks/nominal: ticks run in the window against its length / interval; the ticks of the"
echo "last frame period (40 to 50 ms) are still due when the window closes."
