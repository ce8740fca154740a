#!/usr/bin/env bash
# Checks the command line's exit codes, then starts k3config-sim from another
# folder in a real X server, takes a screenshot, quits it with SIGTERM and
# checks the clean exit and the start-up queries in the simulated keyboard's log. Runs a copy of the program's
# folder: what the program writes at start (the profile the keyboard's
# lighting report lands in) must not reach the staged files other tests copy.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/private-runtime.sh"
. "$here/../support/program-copy.sh"
k3_copy_program "$1" "$2"
out=$OUT
cd /
# The command line: help and version leave with 0, wrong usage with 2; none starts the program.
QT_QPA_PLATFORM=offscreen "$PROG" --help | grep -q -- '--capture <mode>' || { echo "--help lacks --capture"; exit 1; }
QT_QPA_PLATFORM=offscreen "$PROG" --version | grep -Eq ' [0-9]+\.[0-9]+\.[0-9]+$' || { echo "--version"; exit 1; }
for args in --capture=everything --no-such-option; do
    rc=0
    QT_QPA_PLATFORM=offscreen "$PROG" "$args" >/dev/null 2>&1 || rc=$?
    [ $rc -eq 2 ] || { echo "$args: exit code $rc, not 2"; exit 1; }
done
export K3SIM_LOG=$out/hid.log
export PROGRAM=$PROG
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    "$PROGRAM" & pid=$!
    # The window is shown once the first device check is done.
    for i in $(seq 1 100); do
        xdotool search --onlyvisible --pid $pid >/dev/null 2>&1 && break
        sleep 0.1
    done
    sleep 3
    import -window root "$OUT/window.png" || true
    kill -TERM $pid
    wait $pid
' && rc=0 || rc=$?
echo "exit code: $rc"
[ "$rc" -eq 0 ] || { echo "program did not exit cleanly"; exit 1; }
# 80H and A1H requests, framed as 9-byte feature reports with the 55 AA 00 tail.
grep -Eiq 'hid_send_feature_report.*00 ?80 ?00 ?00 ?00 ?00 ?55 ?aa ?00' "$out/hid.log" || { echo "no 80H request"; cat "$out/hid.log" | head -20; exit 1; }
grep -Eiq 'hid_send_feature_report.*00 ?a1 ?00 ?00 ?00 ?00 ?55 ?aa ?00' "$out/hid.log" || { echo "no A1H request"; exit 1; }
if grep -q ERROR "$out/hid.log"; then echo "framing errors:"; grep ERROR "$out/hid.log"; exit 1; fi
[ -s "$out/window.png" ] && echo "screenshot: $out/window.png"
echo "ok"
