#!/usr/bin/env bash
# The real program natively on Wayland, under weston (nested in Xvfb for a real
# seat), driven with xdotool through weston's seat: it starts and takes clicks,
# its app id matches the desktop entry, a drag moves the window (the compositor
# moves it), a second start leaves with 0 and claims nothing it cannot check,
# keys typed into the window reach the macro recorder (file and the simulated
# keyboard's slot, byte for byte) and the lighting preview. Screenshots from
# weston-screenshooter for review.
# Usage: wayland.sh <k3config-sim> <output folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/private-runtime.sh"
. "$here/../support/program-copy.sh"
k3_copy_program "$1" "$2"
export HERE=$here E2E=$here/../e2e/lib
export K3SIM_STATE=$OUT/sim-state.ini K3SIM_LOG=$OUT/sim.log
# The keyboard on INDUCTION DARKEN (a pressed key lights up in the preview),
# full brightness, slowest fade, every colour slot at full strength.
cat >"$K3SIM_STATE" <<STATE
[keyboard]
current=00
[profile0]
ledType=033f070000e27f
colors=$(printf '3f%.0s' $(seq 1 21))$(printf '00%.0s' $(seq 1 43))
STATE
# Qt takes the wayland platform from WAYLAND_DISPLAY; DISPLAY (Xvfb) stays set,
# as XWayland's would, and must not be used for the capture.
unset QT_QPA_PLATFORM
export QT_QUICK_BACKEND=software
cd /

rc=0
timeout 280 xvfb-run -a -s "-screen 0 1280x800x24" bash -s <<'INNER' || rc=$?
set -uo pipefail
. "$HERE/lib.sh"
. "$E2E/macro_page.sh"
. "$E2E/sim_log.sh"
trap 'stop; weston_stop' EXIT
check() { "$@" || fail=1; }
# The macro page's clicks in window coordinates (its helpers use X11 window ids).
macro_page_click() { click "$@"; }
D="    [Down]" U="      [Up]"

weston_start || exit 1
# Animations off (position 3), sound off (position 2): the waits below assume it.
sed -i 's|^2=.*|2=1|; s|^3=.*|3=1|' "$WORK/modules/setting/apConfig.bin"
start || exit 1

# 1. Natively on Wayland: no X11 window of its own; capture from its own window.
if xdotool search --pid "$pid" >/dev/null 2>&1; then echo "FAIL: the program made an X11 window"; fail=1; fi
check grep -q 'input capture from window' "$OUT/program.log"
weston_shot wayland_start

# 2. Clicks and typing: record into macro slot 0 from keys typed into the window.
macro_open_page
weston_shot wayland_macro_page
macro_record_typing 0 a b
check macro_expect_file "Macro. 001" "A$D" "A$U" "B$D" "B$U"
check macro_expect_slot 0 "000101048104010581050000"
weston_shot wayland_macro_recorded

# The lighting preview: a key held down in the window lights its key.
click 80 292                       # COLOR
sleep 1.5
xdotool mousemove $((wx + 500)) $((wy + 560))   # off the preview
sleep 0.5
import -window root "$OUT/preview0.png"
sleep 0.5
import -window root "$OUT/preview1.png"
still=$(compare -metric AE "$OUT/preview0.png" "$OUT/preview1.png" null: 2>&1 || true)
xdotool keydown a
# The key lights within a few frames; a busy machine may take longer.
lit=0
for i in $(seq 1 20); do
    sleep 0.15
    import -window root "$OUT/preview2.png"
    lit=$(compare -metric AE "$OUT/preview1.png" "$OUT/preview2.png" null: 2>&1 || true)
    [ "${lit%%.*}" -gt 20 ] && break
done
weston_shot wayland_preview_key_a
xdotool keyup a
echo "preview: $still pixels change without a key, $lit with A held"
[ "${still%%.*}" -lt 5 ] && [ "${lit%%.*}" -gt 20 ] || { echo "FAIL: the preview did not react to the key"; fail=1; }

# 3. A drag on the title area: the compositor moves the window with the pointer.
before_x=$wx before_y=$wy
xdotool mousemove $((wx + 600)) $((wy + 70)) mousedown 1
for s in 1 2 3 4 5 6 7 8; do xdotool mousemove_relative -- -10 6; sleep 0.05; done
xdotool mouseup 1
sleep 0.5
xdotool mousemove_relative -- 0 200    # into the window, off the title
sleep 0.3
locate
echo "drag: ($before_x, $before_y) -> ($wx, $wy)"
[ $((wx - before_x)) -eq -80 ] && [ $((wy - before_y)) -eq 48 ] \
    || { echo "FAIL: the window did not follow the pointer by (-80, 48)"; fail=1; }
weston_shot wayland_dragged

# 4. A second start while another client has the focus, without an activation
# token: it leaves with 0, and says its window was brought to the front only
# when the first copy saw its window become active.
weston-simple-shm >/dev/null 2>&1 &
other=$!
sleep 1
weston_shot wayland_other_client
timeout 20 "$PROG" >"$OUT/second.log" 2>&1
rc=$?
kill "$other" 2>/dev/null; wait "$other" 2>/dev/null
cat "$OUT/second.log"
[ $rc -eq 0 ] || { echo "FAIL: second start exited with $rc"; fail=1; }
check grep -q 'already running' "$OUT/second.log"
if grep -q 'brought to the front' "$OUT/second.log"; then
    grep -q 'the window is active' "$OUT/program.log" || { echo "FAIL: a raise claimed but not seen"; fail=1; }
else
    check grep -q 'did not become active' "$OUT/program.log"
fi
kill -0 "$pid" || { echo "FAIL: the first copy is gone"; fail=1; }

stop
exit $fail
INNER
echo "screenshots: $OUT/shots"
[ $rc -eq 0 ] && echo ok
exit $rc
