#!/usr/bin/env bash
# The macro page in the real program on the simulated keyboard, in a real X
# server, driven with xdotool: records typed keys into the macro of keyboard
# slot 0, adds a pause, records into slot 1 while the key page is shown, adds
# a key chosen by name to slot 2, and checks the macro files and the bytes the simulated keyboard received. Then
# takes the screenshots reviewed by eye in both skins, in English and in
# Simplified Chinese: a recorded macro with a pause, the context menu, and a
# macro too long for the keyboard.
# Usage: macro_page.sh <k3config-sim> <output folder>
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/private-runtime.sh"
. "$(cd "$(dirname "$0")" && pwd)/../support/program-copy.sh"
k3_copy_program "$program" "$out"
export K3SIM_STATE=$out/sim-state.ini K3SIM_LOG=$out/sim.log
export LIB=$here/lib

# A macro brought in from elsewhere, outside the keyboard slots, longer than a slot holds.
long="$work/modules/macro/Typing test.bin"
{
    printf '[config]\nindex=-1\ntotal=70\nrepeat=1\ndid=-1\n\n[macro]\n'
    for i in $(seq 0 69); do
        if [ $((i % 2)) -eq 0 ]; then printf '%d=K    [Down]\n' "$i"; else printf '%d=K      [Up]\n' "$i"; fi
    done
} >"$long"

timeout 240 xvfb-run -a -s "-screen 0 1280x800x24" bash -s <<'INNER'
set -uo pipefail
for lib in session macro_page; do source "$LIB/$lib.sh"; done
check() { "$@" || fail=1; }

D="    [Down]" U="      [Up]" P="   [Delay]"

# Sound off throughout (position 2): restarting a click sound while the last one
# still loads can hang the media backend, and these clicks come quickly.
# 1. Record, add a pause, record while another page is shown (English, skin 1).
set_cfg 2 1 3 1 4 1
start
macro_open_page
macro_record_typing 0 a b
check macro_expect_file "Macro. 001" "A$D" "A$U" "B$D" "B$U"
check macro_expect_slot 0 "000101048104010581050000"
macro_add_pause 250 2
check macro_expect_file "Macro. 001" "A$D" "A$U" "250$P" "B$D" "B$U"
check macro_expect_slot 0 "0001010481047f000019010581050000"

macro_select 1
macro_record_start
macro_page_click 80 198        # KEY: the macro page slides away, recording goes on
xdotool key --delay 120 c
macro_page_click 80 245        # back to MACRO
shot macro_skin1_en_recording
macro_record_stop
check macro_expect_file "Macro. 002" "C$D" "C$U"
check macro_expect_slot 1 "0001010681060000"

# A key chosen by name from the list instead of pressed.
macro_select 2
macro_key_by_name 3            # "D"
check macro_expect_file "Macro. 003" "D$D" "D$U"
check macro_expect_slot 2 "0001010781070000"
stop

# 2. Screenshots: both skins, English and Simplified Chinese; German with the larger text.
# Each combination: skin, language menu position, text size, name.
for combo in "1 1 0 skin1_en" "2 1 0 skin2_en" "1 0 0 skin1_zh" "2 0 0 skin2_zh" "1 3 1 skin1_de_larger"; do
    set -- $combo
    set_cfg 1 $1 2 1 3 1 4 $2 7 $3
    start
    macro_open_page
    macro_select 0
    macro_step 2
    xdotool mousemove --window "$wid" 627 251    # hover: the CUT label shows
    sleep 0.4
    shot "macro_$4_recorded"
    macro_page_click 600 358                     # key-name list
    macro_page_click 360 229 3                   # context menu of row 0
    sleep 0.5
    shot "macro_$4_menus"
    macro_page_click 267 252                     # CANCEL
    macro_page_click 600 358
    macro_select 8
    shot "macro_$4_too_long"
    stop
done
exit $fail
INNER
rc=$?
ls "$out/shots"
exit $rc
