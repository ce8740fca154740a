#!/usr/bin/env bash
# Runs k3config-sim in a real X server from a copy of its folder and takes the
# screenshots that are reviewed by eye: after the opening animation, with the
# settings panel open, in every shipped language (with the lighting page),
# with skin 2 and with animations off. Also drags the window and closes it
# with the close button, which must end the process through the closing
# animation.
# Usage: screens.sh <k3config-sim> <output folder>
set -euo pipefail
. "$(cd "$(dirname "$0")" && pwd)/../support/private-runtime.sh"
program=$1
out=$2
. "$(cd "$(dirname "$0")" && pwd)/../support/program-copy.sh"
k3_copy_program "$program" "$out"
export K3SIM_STATE=$out/sim-state.ini

export E2E_LIB="$(cd "$(dirname "$0")" && pwd)/lib"
xvfb-run -a -s "-screen 0 1280x800x24" bash -s <<'INNER'
set -uo pipefail
. "$E2E_LIB/session.sh"
geometry() { xdotool getwindowgeometry --shell "$wid" | grep -E '^(X|Y)=' | tr '\n' ' '; }
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }

# 1. Animations on: opening, settings panel, drag, close button.
set_cfg 3 0
start
shot opening
click 24 14
sleep 2
shot settings_panel
# The language list open over its neighbours.
click 215 159
sleep 1.5
shot settings_language_list
click 215 159
sleep 1.5
click 24 14
sleep 2
click 80 198
sleep 1.5
shot page_key
before=$(geometry)
xdotool mousemove --window "$wid" 600 70 mousedown 1
for s in 1 2 3 4 5; do xdotool mousemove_relative -- 8 6; sleep 0.05; done
xdotool mouseup 1
moved() { [ "$(geometry)" != "$before" ]; }
wait_for 10 moved || { echo "drag did not move the window"; fail=1; }
echo "window before drag: $before, after: $(geometry)"
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove $((X + 975)) $((Y + 14)) click 1
if wait_for 30 gone; then
    echo "closed by the close button"
    wait "$pid" 2>/dev/null
    pid=""
else
    echo "close button did not end the program"
    fail=1
    stop
fi

# 2. Every shipped language (the configuration names it by the code of its file), with
# animations off and the settings panel open.
for code in $(ls "$WORK/modules/i18n" | sed -n 's/^lang_\([0-9]\{6\}\)\.ini$/\1/p'); do
    set_cfg 3 1 4 $code
    start
    sleep 2
    shot "language_$code"
    click 24 14
    sleep 1
    shot "language_${code}_settings"
    click 24 14
    sleep 1
    click 80 292
    sleep 1
    shot "language_${code}_color_page"
    stop
done

# Larger text in one of the languages with the longest texts (Polish).
set_cfg 3 1 4 090000 7 1
start
sleep 2
click 24 14
sleep 1
shot larger_text_settings
click 24 14
sleep 1
click 80 292
sleep 1
shot larger_text_color_page
# The effect list open over the keyboard model.
click 548 122
sleep 1
shot larger_text_effect_list
stop

# 3. Skin 2.
set_cfg 1 2
start
shot skin2
click 24 14
sleep 2
shot skin2_settings
click 24 14
sleep 2
click 80 292
sleep 1.5
shot skin2_color_page
stop

# 4. Animations off.
set_cfg 3 1
start
sleep 1.5
shot animations_off
stop
exit $fail
INNER
rc=$?
ls "$out/shots"
exit $rc
