# Driving the key definition page of a running k3config-sim as a person would,
# and reading what reached the simulated keyboard. Source this file inside the
# X session of the test, after lib/session.sh. It expects:
#   wid            the program's window id (xdotool)
#   WORK           the program's folder (holding modules/)
#   K3SIM_STATE    the simulated keyboard's state file
# Waits assume animations off (configuration position 3 = 1).
#
# Where things are, in window coordinates (the page frame at (171, 96), the
# page's items at their page positions, the on-screen keyboard at (23, 97)):
#   KEY function button       KEY_BUTTON (80, 198)
#   first-level menu          MENU1 (383, 122), its kind k at (383, 144 + 22 k)
#                             (0 KEYBOARD, 1 MEDIA, 2 MACRO)
#   KEYBOARD field            FIELD (508, 122)
#   media / macro list        LIST (548, 122), its row r at (546, 143 + 19 r)
#   reset / apply             RESET (747, 122) / APPLY (777, 122)
#   notice box's button       NOTICE_OK (487, 352)
#   gaming-mode box           GAMING (231, 407)
#   a key of the on-screen keyboard: key_of <label> (from the hardware definition)

KEY_BUTTON="80 198"
MENU1="383 122"
FIELD="508 122"
LIST="548 122"
RESET="747 122"
APPLY="777 122"
NOTICE_OK="487 352"
GAMING="231 407"
ESC="208 207"; F1="268 207"; Q="253 282"; W="283 282"; CAPS="219 312"; B="396 342"

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.6; }
hover() { xdotool mousemove --window "$wid" "$1" "$2"; sleep 0.4; }
drag() {
    xdotool mousemove --window "$wid" "$1" "$2" mousedown 1
    for s in 1 2 3 4 5 6 7 8; do
        xdotool mousemove --window "$wid" $(($1 + ($3 - $1) * s / 8)) $(($2 + ($4 - $2) * s / 8))
        sleep 0.05
    done
    xdotool mouseup 1
    sleep 0.6
}
kind() { click 383 $((144 + 22 * $1)); }
row() { click 546 $((143 + 19 * $1)); }

# key_of label: "x y matrix" of the key with that legend in the hardware
# definition's current layout: the window point of its centre and its matrix
# position. Fails for an unknown legend.
key_of() {
    awk -v want="$1" '
        BEGIN { split("28 36 43 51 58 66 81 186 28 43", w, " ") }
        /^;/ { next }
        /^\[common\]/ { s = "common"; next }
        /^\[/ { s = substr($0, 2, length($0) - 2); next }
        s == "common" && /^kbLayoutType=/ { layout = substr($0, 14) }
        s != "common" && s == layout && /^[0-9]+=/ {
            sub(/^[0-9]+=/, "")
            n = split($0, f, ", ")
            label = f[4]; gsub(/^"|"$/, "", label)
            if (label == want) {
                t = f[3] + 0
                h = (t == 9 || t == 10) ? 58 : 28
                printf "%d %d %d\n", 171 + 23 + f[1] + int(w[t] / 2), 96 + 97 + f[2] + int(h / 2), f[5]
                found = 1
                exit
            }
        }
        END { exit !found }' "$WORK/modules/setting/HWDef.bin"
}

# Gaming mode as the keyboard holds it: the first option byte, "00" before any was stored.
keyboard_mode() {
    local options
    options=$(sed -n 's/^options=//p' "$K3SIM_STATE" 2>/dev/null | head -1)
    echo "${options:0:2}" | sed 's/^$/00/'
}

# keyboard_key position: the keyboard's code at a matrix position of profile 0,
# as its two stored bytes in hex (low byte, then high byte).
keyboard_key() {
    local m
    m=$(grep -m1 '^keyMatrix=' "$K3SIM_STATE" 2>/dev/null | cut -d= -f2)
    echo "${m:$(($1 * 4)):4}"
}

# expect_key <matrix position> <low byte hex> <high byte hex>: the keyboard's key matrix (profile 0).
expect_key() {
    local got
    got=$(keyboard_key "$1")
    [ "$got" = "$2$3" ] && echo "matrix $1: $got" || { echo "matrix $1: $got, expected $2$3"; fail=1; }
}
