#!/usr/bin/env bash
# A macro from typing to a key, in the real program on the simulated keyboard,
# in a real X server, driven as a person would: on the MACRO page the third
# macro records the word "hello" typed on the keyboard; on the KEY page gaming
# mode is switched on, M is given that macro from the macro list (the key plays
# the macro's own keyboard slot, 2, the one its file names and its recording
# went to) and the key table is applied. Checks the bytes the simulated keyboard
# received (its log and its state), the macro's file, the profile's stored key
# table and the macro remembered for the key; ends with a screenshot of the key
# page showing the bound key.
# Usage: macro_to_key.sh <k3config-sim> <output folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/private-runtime.sh"
program=$1
out=$2
. "$(cd "$(dirname "$0")" && pwd)/../support/program-copy.sh"
k3_copy_program "$program" "$out"
export K3SIM_STATE=$out/sim-state.ini K3SIM_LOG=$out/sim.log
export LIB=$here/lib

rc=0
timeout 240 xvfb-run -a -s "-screen 0 1280x800x24" bash -s <<'INNER' || rc=$?
set -uo pipefail
for lib in session macro_page key_page sim_log; do source "$LIB/$lib.sh"; done
check() { "$@" || fail=1; }
profile=$WORK/modules/setting/p1.bin
cp "$profile" "$OUT/p1.orig"

D="    [Down]" U="      [Up]"
MACRO="Macro. 003"      # row 2 of both macro lists, keyboard slot 2 by its file
ROW=2
SLOT=2                  # the macro's own slot: no key plays another macro from it
REPEAT=1                # config/repeat of a macro made by the program
# "hello" typed: a press and a release per letter, the usages of H E L L O.
STEPS=("H$D" "H$U" "E$D" "E$U" "L$D" "L$U" "L$D" "L$U" "O$D" "O$U")
STREAM=0001010b810b01088108010f810f010f810f011281120000
SLOT_BYTES=$(printf '%-256s' "$STREAM" | tr ' ' 0)
# The key's new code 0x4000 | repeat << 8 | slot, low byte first.
CODE=$(printf '%02x%02x' "$SLOT" $((0x40 | REPEAT)))

# The 256 key-table bytes (hex) of [keydefine1] in a profile file, "low, high" per position.
profile_matrix() {
    awk -F= '/^\[keydefine1\]/ { s = 1; next } /^\[/ { s = 0 }
        s && /^[0-9]+=/ { split($2, v, ", "); c[$1] = sprintf("%02x%02x", v[1], v[2]) }
        END { for (i = 0; i < 128; ++i) printf "%s", (i in c) ? c[i] : "----"; print "" }' "$1"
}
steps_stored() { [ "$(macro_file_steps "$MACRO" | wc -l)" -eq "$1" ]; }
slot_holds() { [ "$(sed -n "s/^macro$1=//p" "$K3SIM_STATE" 2>/dev/null)" = "$SLOT_BYTES" ]; }
mode_is() { [ "$(keyboard_mode)" = "$1" ]; }
key_is() { [ "$(keyboard_key "$1")" = "$2" ]; }
same() {   # what want got
    [ "$2" = "$3" ] && { echo "$1: as expected"; return 0; }
    echo "$1 differs"
    echo "  want: $2"
    echo "  got:  $3"
    return 1
}

# English, sound off (quick clicks can restart a loading click sound), animations off.
set_cfg 2 1 3 1 4 1
start || exit 1

# 1. MACRO page: record the typed word into the third macro.
macro_open_page
macro_record_typing $ROW h e l l o
wait_for 10 steps_stored ${#STEPS[@]} || echo "the macro file did not get ${#STEPS[@]} steps"
check macro_expect_file "$MACRO" "${STEPS[@]}"
wait_for 10 slot_holds 2 || echo "slot 2 did not get the recorded macro"
check macro_expect_slot 2 "$STREAM"

# 2. KEY page: gaming mode on (the box shows the keyboard's mode), M gets the macro, apply.
click $KEY_BUTTON
if mode_is 00; then
    click $GAMING
    wait_for 10 mode_is 01 || { echo "gaming mode did not reach the keyboard"; fail=1; }
fi
echo "gaming mode: $(keyboard_mode)"
read -r mx my matrix < <(key_of M) || { echo "no key M in the hardware definition"; exit 1; }
click $mx $my
click $MENU1; kind 2                 # MACRO
click $LIST; row $ROW                # the recorded macro: bound to slot $SLOT at once
wait_for 10 slot_holds $SLOT || echo "slot $SLOT did not get the macro"
click $APPLY
wait_for 10 key_is "$matrix" "$CODE" || echo "the key table did not arrive"
hover 700 500
shot key_page_bound_macro
stop

# 3. What the keyboard received. The macro stream in slot 2 (by the macro
#    page's saving and again by the binding), from the log and the state; no
#    other slot was written.
check macro_expect_slot $SLOT "$STREAM"
check same "10H slot $SLOT payload" "$SLOT_BYTES" "$(sim_payload "0010000$SLOT")"
check same "10H requests to other slots" "" "$(grep -o 'hid_send_feature_report [^ ]* [0-9]* [0-9]* 001000[0-9a-f]*' "$K3SIM_LOG" | grep -v " 0010000$SLOT" || true)"
# The key table: the profile's codes as they were, M's position now holding the macro code.
orig=$(profile_matrix "$OUT/p1.orig")
want=${orig:0:$((matrix * 4))}$CODE${orig:$((matrix * 4 + 4))}
check same "key table sent with 0CH and 0DH" "$want" "$(sim_payload 000c)$(sim_payload 000d)"
check same "keyboard's key table" "$want" "$(sed -n 's/^keyMatrix=//p' "$K3SIM_STATE" | head -1)"
check expect_key "$matrix" "${CODE:0:2}" "${CODE:2:2}"
check same "profile's stored key table" "$want" "$(profile_matrix "$profile")"
# The macro's file names the slot its key plays, with its repeat mode; the key remembers the macro by name.
config=$(awk -F= '/^\[config\]/ { s = 1; next } /^\[/ { s = 0 }
    s && ($1 == "index" || $1 == "repeat") { printf "%s=%s ", $1, $2 }' "$WORK/modules/macro/$MACRO.bin")
check same "macro file's config" "index=$SLOT repeat=$REPEAT " "$config"
remembered=$(awk -F= -v key="$matrix" '/^\[macroName\]/ { s = 1; next } /^\[/ { s = 0 }
    s && $1 == key { print $2 }' "$session_cfg")
check same "macro remembered for matrix $matrix" "$MACRO" "$remembered"
if sim_errors >/dev/null; then
    echo "simulated keyboard logged errors:"
    sim_errors | head -5
    fail=1
fi
# Documents that failed to load or bind show in the program's output.
if grep -E "qrc:.*(Page_Keydefine|Key_KeyDefine|Model_KeyDefine_K3|KeyInput|Page_Macro)" "$OUT/program.log"; then
    echo "warnings from the pages"
    fail=1
fi
exit $fail
INNER
ls "$out/shots"
exit $rc
