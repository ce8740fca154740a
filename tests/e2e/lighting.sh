#!/usr/bin/env bash
# The lighting page of the real program on the simulated keyboard, driven with
# X events: its apply sends 30H with the seven colours (each divided by 4),
# then 08H with the page's values and the backlight bytes as stored; the
# bottom menu's save-all sends the colours and the LED type of both lighting
# pages. Checked byte for byte in the simulation's log, then in the profile
# file and the keyboard's stored state.
# Usage: lighting.sh <k3config-sim> <output folder>
set -euo pipefail
. "$(cd "$(dirname "$0")" && pwd)/../support/private-runtime.sh"
program=$1
out=$2
. "$(cd "$(dirname "$0")" && pwd)/../support/program-copy.sh"
k3_copy_program "$program" "$out"
# English, animations and sounds off.
cfg=$work/modules/setting/apConfig.bin
sed -i -e 's|^2=.*|2=1|' -e 's|^3=.*|3=1|' -e 's|^4=.*|4=1|' "$cfg"

# The keyboard: profile 0 on RIPPLE, brightness 36, speed 3, left, slot 2,
# backlight bytes E2 7F; colours 2, 4, ..., 42 on its 0..63 scale.
colours=""
for i in $(seq 1 21); do colours+=$(printf '%02x' $((2 * i))); done
colours+=$(printf '0%.0s' $(seq 1 86))
cat >"$out/sim-state.ini" <<STATE
[keyboard]
current=00
[profile0]
ledType=0524030102e27f
colors=$colours
STATE
export K3SIM_STATE=$out/sim-state.ini K3SIM_LOG=$out/sim.log

xvfb-run -a -s "-screen 0 1280x800x24" bash -s <<'INNER'
set -uo pipefail
fail=0
"$PROG" >>"$OUT/program.log" 2>&1 &
pid=$!
trap 'kill -TERM $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT
wid=""
for i in $(seq 1 100); do
    wid=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -1) && [ -n "$wid" ] && break
    sleep 0.1
done
[ -n "$wid" ] || { echo "no window"; exit 1; }
shot() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    import -window root -crop 1000x600+$X+$Y +repage "$OUT/shots/$1.png"
}
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.3; }
lines() { wc -l <"$K3SIM_LOG"; }
# The payloads of the 30H and 08H writes logged after line $1.
sends() {
    tail -n +$(($1 + 1)) "$K3SIM_LOG" | awk '
        $1 == "hid_send_feature_report" && substr($5, 1, 4) == "0030" { want = 1; next }
        $1 == "hid_write" && want { print "30H " $5; want = 0; next }
        $1 == "hid_send_feature_report" && substr($5, 1, 4) == "0008" { print "08H " $5 }'
}
check() {
    if [ "$2" == "$3" ]; then
        echo "ok: $1"
    else
        printf 'FAILED: %s\n  expected: %s\n  got:      %s\n' "$1" "$2" "$3"
        fail=1
    fi
}

sleep 2
click 80 292          # COLOR
sleep 1
click 320 456         # slot 0
click 446 487         # its red field
xdotool key --window "$wid" ctrl+a
xdotool type --window "$wid" 12
xdotool key --window "$wid" Return
click 586 508         # brightness level 3
shot before_apply
start=$(lines)
click 512 507         # the page's apply
sleep 2.5
shot after_apply

# Slot 0 red 12 -> 3; the others as the keyboard had them.
payload=00$(printf '%02x' 3)
for i in $(seq 2 21); do payload+=$(printf '%02x' $((2 * i))); done
payload+=$(printf '0%.0s' $(seq 1 86))
led=0008051b030100e27f
check "page apply" "$(printf '30H %s\n08H %s' "$payload" "$led")" "$(sends "$start")"

start=$(lines)
click 498 574         # ALL SAVE
sleep 3
shot after_save_all
# One page after the other, in the order they react: the lighting page's 30H
# and 08H, the backlighting page's 08H.
got=$(sends "$start")
color_first=$(printf '30H %s\n08H %s\n08H %s' "$payload" "$led" "$led")
backlight_first=$(printf '08H %s\n30H %s\n08H %s' "$led" "$payload" "$led")
[ "$got" == "$backlight_first" ] && color_first=$backlight_first
check "save-all" "$color_first" "$got"

check "profile" "5, 27, 3, 1, 0, 226, 127" \
      "$(sed -n 's/^ledType=//p' "$WORK/modules/setting/p1.bin" | head -1)"
check "keyboard" "051b030100e27f" "$(sed -n '/^\[profile0\]/,/^\[/s/^ledType=//p' "$K3SIM_STATE")"
grep -q "ERROR" "$K3SIM_LOG" && { echo "FAILED: the simulation logged errors"; grep ERROR "$K3SIM_LOG" | head; fail=1; }
exit $fail
INNER
