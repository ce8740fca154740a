#!/usr/bin/env bash
# One program per user on the keyboard, in a real X server: a second start
# raises the first window above another one and exits with 0; after the first
# is killed with SIGKILL (lock and socket left behind) a new start runs.
# Usage: single_instance.sh <k3config-sim> <output folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/private-runtime.sh"
# From a copy of the program's folder: the staged files stay as built.
. "$here/../support/program-copy.sh"
k3_copy_program "$1" "$2"
out=$OUT
cd /
export QT_LOGGING_RULES="k3.instance.info=true;qt.multimedia*=false"
export K3SIM_STATE=$out/sim-state.ini

xvfb-run -a -s "-screen 0 1280x800x24" bash -s <<'INNER'
set -uo pipefail
pids=()
trap 'kill -KILL "${pids[@]}" 2>/dev/null' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# start <log>: starts a copy; sets pid and wid (its visible window, empty if none within 15 s).
start() {
    "$PROG" >"$OUT/$1" 2>&1 &
    pid=$!
    pids+=($pid)
    wid=""
    for i in $(seq 1 150); do
        wid=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -1) && [ -n "$wid" ] && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
}
# Position in the stacking order, top-most first.
stackpos() { xwininfo -root -children | grep -n "$(printf '0x%x' "$1") " | cut -d: -f1; }
# second <log>: a start that must hand over to the running copy and leave with 0.
second() {
    timeout 20 "$PROG" >"$OUT/$1" 2>&1
    local rc=$?
    [ $rc -eq 0 ] || { cat "$OUT/$1"; fail "second start exited with $rc"; }
    grep -q 'already running' "$OUT/$1" || fail "second start did not hand over"
}

start first.log
first=$pid firstwin=$wid
[ -n "$firstwin" ] || fail "first start shows no window"
sleep 2
# Another window over it.
xmessage -geometry 1200x760+0+0 "covering the program" 2>/dev/null &
pids+=($!)
cover=""
for i in $(seq 1 50); do
    cover=$(xwininfo -root -children | grep '"xmessage"' | awk '{print $1}' | head -1) && [ -n "$cover" ] && break
    sleep 0.1
done
[ -n "$cover" ] || fail "no covering window"
[ "$(stackpos "$firstwin")" -gt "$(stackpos $((cover)))" ] || fail "the program is not below the cover"

second second.log
grep -q 'raise requested' "$OUT/first.log" || fail "the first copy was not asked"
sleep 1
[ "$(stackpos "$firstwin")" -lt "$(stackpos $((cover)))" ] || fail "the first window was not raised"
kill -0 $first || fail "the first copy is gone"
[ "$(xdotool search --onlyvisible --pid $first | wc -l)" -eq 1 ] || fail "more than one window"
echo "second start raised the first window and exited with 0"

# A copy that crashed leaves its lock and socket behind; neither blocks.
kill -KILL $first
wait $first 2>/dev/null
ls "$XDG_RUNTIME_DIR" | grep -q '\.lock$' || fail "the killed copy left no lock (nothing tested)"
start third.log
[ -n "$wid" ] || { cat "$OUT/third.log"; fail "no start after the first was killed"; }
sleep 1
kill -0 $pid || fail "the new start did not stay"
second fourth.log   # and the new copy answers on the socket it took over
kill -TERM $pid
wait $pid
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc"
trap - EXIT
kill -KILL "${pids[@]}" 2>/dev/null
echo "ok"
INNER
