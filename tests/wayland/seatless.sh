#!/usr/bin/env bash
# The program on a Wayland display without a seat (weston's headless backend):
# it starts, opens its pages and ends cleanly on TERM instead of crashing in
# Qt 6.4's text-input set-up; the protocol log shows the app id that the
# desktop entry is named by. Started again with --capture=global, it reads
# /dev/input where it may, and otherwise says what that needs and keeps to its
# own window; never X11 RECORD.
# Usage: seatless.sh <k3config-sim> <output folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/private-runtime.sh"
. "$here/../support/program-copy.sh"
k3_copy_program "$1" "$2"
export HERE=$here
unset QT_QPA_PLATFORM QT_IM_MODULE DISPLAY
export QT_QUICK_BACKEND=software
cd /
set +e
(
    set -uo pipefail
    . "$HERE/lib.sh"
    trap 'weston_stop' EXIT
    weston_start headless-backend.so || exit 1
    sed -i 's|^2=.*|2=1|; s|^3=.*|3=1|' "$WORK/modules/setting/apConfig.bin"
    # The client's side of the protocol, for the app id.
    WAYLAND_DEBUG=client QT_LOGGING_RULES="k3.ui.info=true;qt.multimedia*=false" \
        "$PROG" >"$OUT/program.log" 2>"$OUT/protocol.log" &
    pid=$!
    wait_for 40 logged_more "opening animation finished" 0 protocol.log \
        || { echo "FAIL: the pages did not open"; kill -KILL $pid 2>/dev/null; }
    sleep 1
    weston_shot wayland_seatless
    kill -TERM $pid 2>/dev/null
    wait $pid
    rc=$?
    echo "exit code: $rc"
    [ $rc -eq 0 ] || { echo "FAIL: the program did not end cleanly"; grep -v '^\[' "$OUT/protocol.log" | tail -20; exit 1; }
    grep -q 'wl_seat' "$OUT/protocol.log" && { echo "FAIL: the display has a seat (nothing tested)"; exit 1; }
    grep -q 'set_app_id("k3config")' "$OUT/protocol.log" || { echo "FAIL: no app id k3config"; exit 1; }
    echo "app id: k3config"

    QT_LOGGING_RULES="k3.ui.info=true;k3.input.info=true;qt.multimedia*=false" \
        "$PROG" --capture=global >"$OUT/global.log" 2>&1 &
    pid=$!
    wait_for 40 logged_more "opening animation finished" 0 global.log || echo "FAIL: the pages did not open"
    kill -TERM $pid 2>/dev/null
    wait $pid || { echo "FAIL: exit code $?"; exit 1; }
    grep 'k3.input' "$OUT/global.log"
    if compgen -G '/dev/input/event*' >/dev/null && [ -r "$(ls /dev/input/event* | head -1)" ]; then
        grep -q 'input capture from evdev' "$OUT/global.log" || { echo "FAIL: /dev/input not used"; exit 1; }
    else
        grep -q 'global capture needs read access to /dev/input' "$OUT/global.log" \
            && grep -q 'input capture from window' "$OUT/global.log" \
            || { echo "FAIL: no fallback to the window with the reason"; exit 1; }
    fi
)
rc=$?
[ $rc -eq 0 ] && echo ok
exit $rc
