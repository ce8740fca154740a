#!/usr/bin/env bash
# The key definition page of k3config-sim in a real X server, driven with the
# mouse as a person would: F1 becomes MUTE (media list), Caps Lock becomes Esc
# (Esc dragged onto the KEYBOARD field), Q is bound to the first macro (macro
# list), then apply. Checks what the simulated keyboard received (key matrix and
# macro slot, from its state file) and that the assignments come back after a
# restart; takes screenshots of the page with the changed keys in both skins,
# in English and Simplified Chinese, for review by eye. Last, with the profile
# file deleted, ALL SAVE sends the factory key table.
# Usage: keypage.sh <k3config-sim> <output folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/private-runtime.sh"
program=$1
out=$2
. "$(cd "$(dirname "$0")" && pwd)/../support/program-copy.sh"
k3_copy_program "$program" "$out"
# The first macro presses and releases A.
cat >"$work/modules/macro/Macro. 001.bin" <<'MACRO'
[config]
index=0
total=2
repeat=1
did=-1

[macro]
0=A    [Down]
1=A      [Up]
MACRO
# The keyboard starts in gaming mode, so the page's menus take clicks.
printf '[keyboard]\noptions=010000\n' >"$out/sim-state.ini"
export K3SIM_STATE=$out/sim-state.ini K3SIM_LOG=$out/sim.log
export LIB=$here/lib

rc=0
xvfb-run -a -s "-screen 0 1280x800x24" bash -s <<'INNER' || rc=$?
set -uo pipefail
for lib in session key_page sim_log; do source "$LIB/$lib.sh"; done

# 1. English, skin 1, animations off: remap three keys by clicks and apply.
set_cfg 3 1
start
click $KEY_BUTTON
click $F1
click $MENU1; kind 1
click $LIST; row 4                  # MUTE
click $CAPS
drag $ESC $FIELD                    # Esc's default onto the KEYBOARD field
click $Q
click $MENU1; kind 2
click $LIST; row 0                  # Macro. 001
click $APPLY
sleep 1.5
hover 700 500
shot key_en_skin1_macro
click $F1
hover 700 500
shot key_en_skin1_media
click $LIST
sleep 0.5
shot key_en_skin1_media_list
click $LIST
click $CAPS
hover 700 500
shot key_en_skin1_keyboard
stop
expect_key 1 e2 30                  # F1: MUTE 0x30E2
expect_key 85 29 00                 # Caps Lock: Esc
expect_key 32 00 41                 # Q: macro, repeat 1, slot 0
slot0=$(grep -m1 '^macro0=' "$OUT/sim-state.ini" | cut -d= -f2)
[ "${slot0:0:16}" = "0001010481040000" ] && [ -z "$(echo "${slot0:16}" | tr -d 0)" ] \
    && echo "macro slot 0: ${slot0:0:16}" || { echo "macro slot 0: $slot0"; fail=1; }

# 2. The assignments come back from the profile after a restart, in each look.
look() {   # look <name> <skin> <language menu position>
    set_cfg 1 $2 3 1 4 $3
    start
    click $KEY_BUTTON
    click $Q
    hover 700 500
    shot "key_$1_macro"
    click $LIST
    sleep 0.5
    shot "key_$1_macro_list"
    click $LIST
    click $F1
    click $LIST
    sleep 0.5
    shot "key_$1_media_list"
    click $LIST
    click $MENU1
    sleep 0.5
    shot "key_$1_kinds"
    click $MENU1
    stop
}
look zh_skin1 1 0
look zh_skin2 2 0
look en_skin2 2 1

# 3. Keys 1 to 8 hold macro slots 0 to 7: binding W to a macro that has no slot
#    of its own shows the notice. Then a key dragged over the KEYBOARD field,
#    and gaming mode switched off.
sed -i 's/^index=.*/index=-1/' "$WORK/modules/macro/Macro. 002.bin"
sed -i '/^\[keydefine1\]/,/^\[/ s/^\(1[6-9]\|2[0-3]\)=.*/\1=X, 64/' "$WORK/modules/setting/p1.bin"
for t in 0 1 2 3 4 5 6 7; do
    sed -i "/^\[keydefine1\]/,/^\[/ s/^$((16 + t))=X, 64/$((16 + t))=$t, 64/" "$WORK/modules/setting/p1.bin"
done
set_cfg 3 1
start
click $KEY_BUTTON
click $W
click $MENU1; kind 2
click $LIST; row 1
hover 700 500
shot key_en_notice
click $NOTICE_OK
click $MENU1; kind 0
xdotool mousemove --window "$wid" $B mousedown 1
for s in 1 2 3 4 5 6; do xdotool mousemove --window "$wid" $((396 + 112 * s / 6)) $((342 - 220 * s / 6)); sleep 0.05; done
sleep 0.3
shot key_en_drag
xdotool mousemove --window "$wid" 700 480 mouseup 1
sleep 0.3
click $GAMING
hover 700 500
shot key_en_gaming_off
stop

# 4. The profile file deleted: every key shows its default, and ALL SAVE sends
#    the factory table of the layout (the default code of each matrix position,
#    0 where no key) and stores it into a complete new file.
factory_matrix() {
    awk '/^;/ { next }
        /^\[common\]/ { s = "common"; next }
        /^\[/ { s = substr($0, 2, length($0) - 2); next }
        s == "common" && /^kbLayoutType=/ { layout = substr($0, 14) }
        s != "common" && s == layout && /^[0-9]+=/ {
            n = split($0, f, ", "); c[f[n - 1] + 0] = sprintf("%02x%02x", f[n] % 256, int(f[n] / 256))
        }
        END { for (i = 0; i < 128; ++i) printf "%s", (i in c) ? c[i] : "0000"; print "" }' \
        "$WORK/modules/setting/HWDef.bin"
}
rm "$WORK/modules/setting/p1.bin"
set_cfg 3 1
start
click $KEY_BUTTON
hover 700 500
shot key_en_fresh_profile
click 429 372                       # the right half of the split space bar
hover 700 500
shot key_en_split_space_selected
click 498 574                       # ALL SAVE
sleep 1.5
stop
factory=$(factory_matrix)
sent=$(sim_payload 000c)$(sim_payload 000d)
[ "$sent" = "$factory" ] && echo "ALL SAVE sent the factory table" \
    || { echo "ALL SAVE sent"; echo "  $sent"; echo "factory table"; echo "  $factory"; fail=1; }
keys=$(awk '/^\[keydefine1\]/ { s = 1; next } /^\[/ { s = 0 } s && /^[0-9]+=/' "$WORK/modules/setting/p1.bin" | wc -l)
grep -q '^color=' "$WORK/modules/setting/p1.bin" && [ "$keys" -eq 128 ] \
    && echo "profile file complete again" || { echo "profile file incomplete:"; cat "$WORK/modules/setting/p1.bin"; fail=1; }

# Documents that failed to load or bind show in the program's output.
if grep -E "qrc:.*(Page_Keydefine|Key_KeyDefine|Model_KeyDefine_K3|KeyInput)" "$OUT/program.log"; then
    echo "warnings from the key page"
    fail=1
fi
exit $fail
INNER
ls "$out/shots"
exit $rc
