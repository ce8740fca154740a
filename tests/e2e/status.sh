#!/usr/bin/env bash
# The keyboard's status in the real program on the simulated keyboard, driven
# through its control FIFO: unplugged, the bottom bar says so and an ALL SAVE
# adds that the settings are kept in the profile (nothing is sent); plugged in again, the status goes. In both skins, with
# screenshots for review.
# Usage: status.sh <k3config-sim> <output folder>
set -euo pipefail
. "$(cd "$(dirname "$0")" && pwd)/../support/private-runtime.sh"
program=$1
out=$2
. "$(cd "$(dirname "$0")" && pwd)/../support/program-copy.sh"
k3_copy_program "$program" "$out"
export K3SIM_STATE=$out/sim-state.ini K3SIM_LOG=$out/sim.log K3SIM_CTL=$out/sim.ctl
export SESSION_LIB=$(cd "$(dirname "$0")" && pwd)/lib/session.sh

xvfb-run -a -s "-screen 0 1280x800x24" bash -s <<'INNER'
set -uo pipefail
. "$SESSION_LIB"

# The bottom bar left of its buttons, where the status shows, and right of
# them, where the note about kept settings shows.
region() {
    convert "$OUT/shots/$1.png" -crop 300x40+50+551 +repage "$OUT/$1.left.png"
    convert "$OUT/shots/$1.png" -crop 300x40+640+551 +repage "$OUT/$1.right.png"
}
# differs shot reference [side]: takes the shot, then counts the pixels of its
# left (or right) region that differ from the reference shot's.
differs() {
    shot "$1"
    region "$1"
    compare -metric AE -fuzz 10% "$OUT/$2.${3:-left}.png" "$OUT/$1.${3:-left}.png" null: 2>&1 | cut -d' ' -f1
}
check() {
    if [ "$2" == "$3" ]; then
        echo "ok: $1"
    else
        printf 'FAILED: %s\n  expected: %s\n  got:      %s\n' "$1" "$2" "$3"
        fail=1
    fi
}
# The status shows (or not) within the device re-check's 2048 ms and a frame.
status_shown() { [ "$(differs "$1" "$2")" -gt 40 ]; }
status_gone() { [ "$(differs "$1" "$2")" -lt 10 ] && [ "$(compare -metric AE -fuzz 10% "$OUT/$2.right.png" "$OUT/$1.right.png" null: 2>&1 | cut -d' ' -f1)" -lt 10 ]; }
ctl() { echo "$1" >"$K3SIM_CTL"; }
# 08H requests the keyboard took.
sent_08h() { awk '$1 == "hid_send_feature_report" && $4 != "-1" && substr($5, 1, 4) == "0008"' "$K3SIM_LOG" | wc -l; }

for skin in 1 2; do
    # English, animations and sounds off, the skin.
    set_cfg 1 $skin 2 1 3 1 4 1
    start || exit 1
    shot "skin${skin}_connected"
    region "skin${skin}_connected"

    ctl unplug
    wait_for 8 status_shown "skin${skin}_absent" "skin${skin}_connected" \
        && echo "ok: skin $skin: the status shows without the keyboard" \
        || { echo "FAILED: skin $skin: no status without the keyboard"; fail=1; }

    sent=$(sent_08h)
    xdotool mousemove --window "$wid" 498 574 click 1   # ALL SAVE
    sleep 2.5
    shot "skin${skin}_kept"
    check "skin $skin: nothing sent" "$sent" "$(sent_08h)"
    [ "$(differs "skin${skin}_kept" "skin${skin}_absent" right)" -gt 40 ] \
        && echo "ok: skin $skin: the save-all note shows" \
        || { echo "FAILED: skin $skin: no note after the save-all"; fail=1; }

    ctl plug
    wait_for 8 status_gone "skin${skin}_plugged" "skin${skin}_connected" \
        && echo "ok: skin $skin: the plug-in clears the status" \
        || { echo "FAILED: skin $skin: the status stays after the plug-in"; fail=1; }
    stop
done
exit $fail
INNER
