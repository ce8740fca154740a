#!/usr/bin/env bash
# Runs a check of the program's accessibility: the real program on the
# simulated keyboard in its own X display, D-Bus session, accessibility bus and
# runtime folder (so it runs beside other tests), with the check (a script
# next to this one) talking to it over AT-SPI.
# Usage: a11y_run.sh <check.py> <k3config-sim> <output folder> [skin number]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/private-runtime.sh"
. "$here/../support/program-copy.sh"
check=$here/$1
k3_copy_program "$2" "$3"
# The skin, English, animations and sounds off.
sed -i -e "s|^1=.*|1=${4:-1}|" -e 's|^2=.*|2=1|' -e 's|^3=.*|3=1|' -e 's|^4=.*|4=1|' \
    "$WORK/modules/setting/apConfig.bin"
# The keyboard: profile 0 on RIPPLE, brightness 36, speed 3, left, slot 2,
# backlight bytes E2 7F.
cat >"$OUT/sim-state.ini" <<STATE
[keyboard]
current=00
[profile0]
ledType=0524030102e27f
STATE
export K3SIM_STATE=$OUT/sim-state.ini K3SIM_LOG=$OUT/sim.log CHECK=$check
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_LOGGING_RULES="k3.ui.info=true"

xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- bash -s <<'INNER'
set -uo pipefail
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$OUT/atspi.log" 2>&1 &
bus=$!
"$PROG" >"$OUT/program.log" 2>&1 &
pid=$!
trap 'kill -TERM $pid $bus 2>/dev/null; wait $pid $bus 2>/dev/null' EXIT
for i in $(seq 1 300); do
    grep -q "opening animation finished" "$OUT/program.log" && break
    kill -0 $pid 2>/dev/null || { echo "the program ended"; cat "$OUT/program.log"; exit 1; }
    sleep 0.1
done
# The keyboard tests type into the window: it gets the X input focus.
wid=""
for i in $(seq 1 100); do
    wid=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -1) && [ -n "$wid" ] && break
    sleep 0.1
done
xdotool windowfocus --sync "$wid" 2>/dev/null
/usr/bin/python3 "$CHECK" k3config | tee "$OUT/check.txt"
exit ${PIPESTATUS[0]}
INNER
