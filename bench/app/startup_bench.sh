#!/usr/bin/env bash
# Start-up time and peak memory of k3config-sim against a bare Qt Quick window,
# in one X server, runs alternating between the cases:
#   bare / Qt default     the bare window on Qt's default renderer (OpenGL)
#   bare / software       the bare window on Qt Quick's software renderer
#   program / own choice  the program choosing its renderer itself
#   program / software    QT_QUICK_BACKEND=software
#   program / OpenGL      QSG_RHI_BACKEND=opengl
# Time: process start to "first frame" (bare window) or to the end of the
# opening animation with animations off (program), read from standard error.
# Memory: the process's peak resident set (VmHWM) SETTLE seconds after that,
# so that what is made right after the first frame counts too.
# Usage: startup_bench.sh <k3config-sim> <bare_window>   (RUNS=9, SETTLE=1)
set -euo pipefail
. "$(cd "$(dirname "$0")" && pwd)/../../tests/support/private-runtime.sh"
program=$(realpath "$1")
export BARE=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"; k3_remove_runtime_dir' EXIT
cp "$program" "$work/"
# The shipped files, never the folder beside the program, which a run rewrites
# (a skin chosen there would make every start load two skins' pictures).
. "$(cd "$(dirname "$0")" && pwd)/../../tests/support/program-copy.sh"
cp -r "$(k3_pristine_modules "$program")" "$work/modules"
# Animations off; sound, skin and language as shipped.
sed -i 's|^3=.*|3=1|' "$work/modules/setting/apConfig.bin"
export PROG=$work/$(basename "$program") RUNS=${RUNS:-9} SETTLE=${SETTLE:-1} OUT=$work
export K3SIM_STATE=$work/sim-state.ini
export QT_LOGGING_RULES="k3.ui.info=true;k3.renderer.info=true;qt.multimedia*=false"
echo "start-up: $RUNS alternating runs per case, machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
xvfb-run -a -s "-screen 0 1280x800x24" bash -s <<'INNER'
set -uo pipefail
cases=("bare|Qt default|" "bare|software|QT_QUICK_BACKEND=software"
       "program|own choice|" "program|software|QT_QUICK_BACKEND=software"
       "program|OpenGL|QSG_RHI_BACKEND=opengl")
# run <what> <env assignment or empty>: prints "<ms> <peak kB>".
run() {
    local exe marker fifo start pid ms="" line
    if [ "$1" = bare ]; then exe=$BARE marker="first frame"; else exe=$PROG marker="opening animation finished"; fi
    fifo=$(mktemp -u); mkfifo "$fifo"
    start=$(date +%s%N)
    env $2 "$exe" 2>"$fifo" >/dev/null & pid=$!
    while IFS= read -r -t 30 line; do
        [[ $line == *"scene graph renderer"* && -z $2 ]] && echo "$line" >"$OUT/renderer-line"
        if [[ $line == *"$marker"* ]]; then
            ms=$(( ($(date +%s%N) - start) / 1000000 ))
            break
        fi
    done <"$fifo"
    # Keep reading so that the program never blocks on a full pipe.
    cat "$fifo" >/dev/null & local drain=$!
    sleep "$SETTLE"
    local kb
    kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
    kill -TERM $pid 2>/dev/null; wait $pid 2>/dev/null
    wait $drain 2>/dev/null
    rm -f "$fifo"
    [ -n "$ms" ] && [ -n "$kb" ] || { echo "x x"; return; }
    echo "$ms $kb"
}
for r in $(seq 1 "$RUNS"); do
    for i in "${!cases[@]}"; do
        IFS='|' read -r what rend envs <<<"${cases[$i]}"
        echo "$(run "$what" "$envs")" >>"$OUT/case-$i"
    done
done
[ -f "$OUT/renderer-line" ] && echo "program's own choice: $(sed 's/.*scene graph renderer/scene graph renderer/' "$OUT/renderer-line")"
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR ? v[int((NR + 1) / 2)] : "x") }'; }
printf '%-10s %-12s %14s %14s %8s\n' case renderer "median ms" "peak RSS MB" failed
for i in "${!cases[@]}"; do
    IFS='|' read -r what rend envs <<<"${cases[$i]}"
    ok=$(grep -v '^x' "$OUT/case-$i" || true)
    fails=$(grep -c '^x' "$OUT/case-$i" || true)
    ms=$(cut -d' ' -f1 <<<"$ok" | median)
    kb=$(cut -d' ' -f2 <<<"$ok" | median)
    printf '%-10s %-12s %14s %14s %8s\n' "$what" "$rend" "$ms" "$(awk -v k="$kb" 'BEGIN { printf "%.0f", k / 1024 }')" "$fails"
    eval "ms_$i=$ms kb_$i=$kb"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "program (own choice) / bare (Qt default): time $(ratio $ms_2 $ms_0), peak memory $(ratio $kb_2 $kb_0)"
echo "program / bare, both software:            time $(ratio $ms_3 $ms_1), peak memory $(ratio $kb_3 $kb_1)"
echo "program / bare, both OpenGL:              time $(ratio $ms_4 $ms_0), peak memory $(ratio $kb_4 $kb_0)"
INNER
