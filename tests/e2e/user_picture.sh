#!/usr/bin/env bash
# User pictures end to end on the simulated keyboard:
# 1. The real program on a profile in user picture 1: Esc painted red with a
#    click and applied. The log holds 12H for picture 1 with planes 0 to 3
#    (red 0x3F at Esc's matrix position, zero elsewhere) and then 08H with the
#    picture's code, byte for byte; nothing else is sent.
# 2. k3ctl-sim paints picture 2 from an image, left half red, right half blue:
#    the keys on each side take their half's colour in the 12H planes, 08H puts
#    0x34 in force; bad input exits 2 or 1 and sends nothing.
# 3. The program shows the picture k3ctl stored; screenshots in both skins and
#    in the CJK languages.
# Usage: user_picture.sh <k3config-sim> <k3ctl-sim> <output folder>
set -euo pipefail
. "$(cd "$(dirname "$0")" && pwd)/../support/private-runtime.sh"
program=$1
ctl=$2
out=$3
. "$(cd "$(dirname "$0")" && pwd)/../support/program-copy.sh"
k3_copy_program "$program" "$out"
# k3ctl beside the program copy uses that copy's profiles, as an installed pair would.
cp "$ctl" "$WORK/"
export CTL=$WORK/$(basename "$ctl")
export SESSION_LIB=$(cd "$(dirname "$0")" && pwd)/lib/session.sh
# English, animations and sounds off.
sed -i -e 's|^2=.*|2=1|' -e 's|^3=.*|3=1|' -e 's|^4=.*|4=1|' "$WORK/modules/setting/apConfig.bin"

# The keyboard: profile 0 on user picture 1, brightness 63, speed 4.
cat >"$out/sim-state.ini" <<STATE
[keyboard]
current=00
[profile0]
ledType=333f040000e27f
STATE
export K3SIM_STATE=$out/sim-state.ini K3SIM_LOG=$out/sim.log
# Left half red, right half blue.
convert -size 300x80 xc:blue -fill red -draw "rectangle 0,0 149,79" "$out/halves.png"
printf 'not an image\n' >"$out/notes.png"

xvfb-run -a -s "-screen 0 1280x800x24" bash -s <<'INNER'
set -uo pipefail
. "$SESSION_LIB"
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.3; }
lines() { wc -l <"$K3SIM_LOG"; }
# The command interface's requests (R) and data reports (W) logged after line $1.
sends() {
    tail -n +$(($1 + 1)) "$K3SIM_LOG" | awk '
        $1 == "hid_send_feature_report" { print "R " $5 }
        $1 == "hid_write" { print "W " $5 }'
}
check() {
    if [ "$2" == "$3" ]; then
        echo "ok: $1"
    else
        printf 'FAILED: %s\n  expected: %s\n  got:      %s\n' "$1" "$2" "$3"
        fail=1
    fi
}
zeros() { printf '0%.0s' $(seq 1 $(($1 * 2))); }
# The two data reports of a 128-byte plane whose byte m is $2 (hex) at the
# positions listed in $1 and 0 elsewhere.
plane() {
    local bytes="" m
    for m in $(seq 0 127); do
        if [[ " $1 " == *" $m "* ]]; then bytes+=$2; else bytes+=00; fi
    done
    printf 'W 00%s\nW 00%s' "${bytes:0:128}" "${bytes:128:128}"
}
# Byte m (hex) of plane p of the last 12H for picture index i (0 to 4): plane_byte i p m.
plane_byte() {
    awk -v want="$(printf '001200%02x%02x' "$1" "$2")" -v m="$3" '
        $1 == "hid_send_feature_report" { take = substr($5, 1, 10) == want; buf = ""; n = 0; next }
        $1 == "hid_write" && take { buf = buf substr($5, 3); if (++n == 2) { got = buf; take = 0 } }
        END { print substr(got, 2 * m + 1, 2) }' "$K3SIM_LOG"
}

# ---- 1. paint Esc red on the page and apply ----
start
click 80 292          # COLOR
sleep 1
# The picker's RGB fields: 255, 0, 0.
for f in "446 487 255" "446 502 0" "446 517 0"; do
    set -- $f
    click "$1" "$2"
    xdotool key --window "$wid" ctrl+a
    xdotool type --window "$wid" "$3"
    xdotool key --window "$wid" Return
done
click 208 207         # Esc
shot painted
begin=$(lines)
click 512 507         # the page's apply
sleep 2.5
shot applied
expect=""
for p in 0 1 2 3; do
    expect+="R 001200000${p}0055aa00"$'\n'
    if [ $p == 1 ]; then expect+=$(plane "0" 3f); else expect+=$(plane "" 00); fi
    expect+=$'\n'
done
expect+="R 0008333f040000e27f"
check "12H planes 0..3 of picture 1, then 08H 33" "$expect" "$(sends "$begin")"
check "stored in the profile" "255, 0, 0" \
      "$(sed -n '/^\[userPicture\]/,/^\[/s/^0=//p' "$WORK/modules/setting/p1.bin" | cut -d, -f2-4 | sed 's/^ //')"

# Undo and redo with the keyboard, each applied: Esc black, then red again.
xdotool key --window "$wid" ctrl+z
sleep 0.3
shot undone
click 512 507
sleep 2.5
check "Ctrl+Z undid the paint" "00" "$(plane_byte 0 1 0)"
xdotool key --window "$wid" ctrl+y
sleep 0.3
click 512 507
sleep 2.5
check "Ctrl+Y redid it" "3f" "$(plane_byte 0 1 0)"
stop

# ---- 2. k3ctl picture ----
begin=$(lines)
code() { "$CTL" "$@" >>"$OUT/ctl.log" 2>&1; echo $?; }
check "picture 6: usage" 2 "$(code picture set 6 "$OUT/halves.png")"
check "missing image" 1 "$(code picture set 2 "$OUT/missing.png")"
check "not an image" 2 "$(code picture set 2 "$OUT/notes.png")"
check "nothing sent for bad input" "" "$(sends "$begin")"
check "picture set 2" 0 "$(code picture set 2 "$OUT/halves.png")"
got=$(sends "$begin" | grep '^R ' | tr '\n' ' ')
check "12H planes of picture 2, 08H 34" \
      "R 00a10000000055aa00 R 00120001000055aa00 R 00120001010055aa00 R 00120001020055aa00 R 00120001030055aa00 R 00880000000055aa00 R 0008343f040000e27f " \
      "$got"
# Esc (matrix 0) lies under the red half, numpad Enter (matrix 108) under the blue one.
check "Esc red" "3f 00 00" "$(plane_byte 1 1 0) $(plane_byte 1 2 0) $(plane_byte 1 3 0)"
check "numpad Enter blue" "00 00 3f" "$(plane_byte 1 1 108) $(plane_byte 1 2 108) $(plane_byte 1 3 108)"
check "keyboard shows picture 2" "343f040000e27f" "$(sed -n '/^\[profile0\]/,/^\[/s/^ledType=//p' "$K3SIM_STATE")"
"$CTL" picture get 2 >"$OUT/picture2.txt" 2>>"$OUT/ctl.log"
check "get: Esc" "Esc        #ff0000" "$(head -1 "$OUT/picture2.txt")"

# ---- 3. the program shows what k3ctl stored ----
start
click 80 292
sleep 1
shot ctl_picture_skin1
stop
set_cfg 1 2
start
click 80 292
sleep 1
shot ctl_picture_skin2
stop
for pos in 4 5; do
    set_cfg 4 $pos 3 1
    start
    click 80 292
    sleep 1
    shot "ctl_picture_language_$pos"
    stop
done
grep -q "ERROR" "$K3SIM_LOG" && { echo "FAILED: the simulation logged errors"; grep ERROR "$K3SIM_LOG" | head; fail=1; }
exit $fail
INNER
