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
        "$BENCH" bare "$BARE" "$SECS" 2>/dev/null | sed "s/^/renderer=$rend round=$r /" >>"$WORK/lines"
        "$BENCH" preview "$HARNESS" "$SECS" "$order" 2>/dev/null | sed "s/^/renderer=$rend round=$r /" >>"$WORK/lines"
        echo "round $r ($rend) done" >&2
    done
done
INNER

# Per line: renderer round phase interval ticks nominal frames cpu_ms wall_ms.
awk '
function val(s) { sub(/^[a-z_]+=/, "", s); return s }
function median(list,    n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] + 0 > t + 0; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{
    rend = val($1); round = val($2); phase = val($3); iv = val($4); ticks = val($5); nom = val($6)
    frames = val($7); cpu = val($8); wall = val($9)
    pct = 100 * cpu / wall
    key = rend SUBSEP phase
    if (phase == "idle") { idle[rend, round] = (idle[rend, round] == "" ? pct : (idle[rend, round] + pct) / 2) }
    cpus[key] = cpus[key] " " pct; fps[key] = fps[key] " " (1000 * frames / wall)
    if (nom > 0) ratio[key] = ratio[key] " " (100 * ticks / nom)
    interval[key] = iv; rounds[key] = rounds[key] " " round; rendset[rend] = 1
    line[NR] = rend SUBSEP phase SUBSEP round SUBSEP pct
}
END {
    for (i = 1; i <= NR; i++) {
        split(line[i], f, SUBSEP)
        if (f[2] != "idle" && f[2] != "bare") extra[f[1], f[2]] = extra[f[1], f[2]] " " (f[4] - idle[f[1], f[3]])
    }
    split("STATIC BREATHING WAVE INDUCTION_DARKEN MARQUEE RIPPLE INDUCTION_BRIGHTEN NEON MARQUEE_COLORFUL RAINING MARQUEE_CIRCLE SPOTLIGHT", names, " ")
    for (rend in rendset) {
        printf "\nrenderer %s (medians over the rounds; CPU in %% of one core)\n", rend
        printf "%-24s %8s %14s %8s %10s %14s\n", "phase", "interval", "ticks/nominal", "frames/s", "CPU %", "beyond idle"
        printf "%-24s %8s %14s %8s %10.1f %14s\n", "bare Qt Quick window", "-", "-", "-", median(cpus[rend, "bare"]), "-"
        printf "%-24s %8s %14s %8s %10.1f %14s\n", "idle window (stopped)", "-", "-", "-", median(cpus[rend, "idle"]), "-"
        worst = -1
        for (c = 0; c <= 11; c++) {
            k = rend SUBSEP c
            name = sprintf("0x%02X %s", c, names[c + 1]); gsub(/_/, " ", name)
            e = median(extra[rend, c])
            if (e > worst) { worst = e; worstName = name }
            printf "%-24s %6s ms %13.1f%% %8.1f %10.1f %+13.1f\n", name, interval[k], median(ratio[k]), median(fps[k]), median(cpus[k]), e
        }
        printf "worst effect: %s, %.1f %% of one core beyond the idle window (target: at most 15)\n", worstName, worst
    }
}' "$work/lines"
echo
echo "ticks/nominal: ticks run in the window against its length / interval; the ticks of the"
echo "last frame period (about 33 ms) are still due when the window closes."
