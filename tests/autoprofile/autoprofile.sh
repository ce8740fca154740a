#!/usr/bin/env bash
# Profiles that follow the application in front, in a real X session: Xvfb,
# openbox (which keeps _NET_ACTIVE_WINDOW), a private session D-Bus, two
# xmessage windows "alpha" (rule: P03) and "beta" (rule: P05). Activating one
# must make the simulated keyboard log 21H with its rule's profile:
#   1. with the background watcher `k3ctl-sim auto-profile run` alone, also
#      through `gdbus call` and across a burst of focus changes (300 ms debounce);
#   2. with the program alone, whose pages then reload (88H after 21H), and
#      through `gdbus call`;
#   3. with both: the program switches and the watcher yields; when the
#      program quits the watcher takes over again, D-Bus name included.
# Also shoots the rules editor in both skins, and lets it take the application
# in front (a third window, "gamma") after its countdown.
# Usage: autoprofile.sh <k3config-sim> <k3ctl-sim> <output folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/private-runtime.sh"
. "$here/../support/program-copy.sh"
k3_copy_program "$1" "$3"
cp "$2" "$WORK/"
export CTL=$WORK/$(basename "$2") LIB=$here/../e2e/lib
export K3SIM_STATE=$OUT/sim-state.ini K3SIM_LOG=$OUT/sim.log
export QT_LOGGING_RULES="qt.multimedia*=false"
# The program's start (tests/e2e/lib/session.sh) sets QT_LOGGING_RULES of its own;
# a configuration file still adds the watcher's lines to its log.
printf '[Rules]\nk3.autoprofile.info=true\nk3.autoprofile.debug=true\n' >"$OUT/logging.ini"
export QT_LOGGING_CONF=$OUT/logging.ini
export QT_MESSAGE_PATTERN="%{time process} %{category}: %{message}"
cd /

# The rules, through the tool, into the copy's own rules file.
"$CTL" auto-profile add alpha P03 >/dev/null
"$CTL" auto-profile add beta P05 >/dev/null
"$CTL" auto-profile list >"$OUT/rules.txt"

xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- bash -s <<'INNER'
set -uo pipefail
. "$LIB/session.sh"
. "$LIB/sim_log.sh"
helpers=()
watcher=""
trap 'stop; kill ${watcher:-} "${helpers[@]}" 2>/dev/null' EXIT
bad() { echo "FAIL: $*"; fail=1; }

openbox --sm-disable >"$OUT/openbox.log" 2>&1 &
helpers+=($!)
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for 15 wm_ready || { echo "FAIL: openbox did not start"; exit 1; }

xmessage -name alpha -geometry 300x80+20+600 "alpha" &
helpers+=($!)
xmessage -name beta -geometry 300x80+400+600 "beta" &
helpers+=($!)
# No rule names it: the rules editor's "add the application in front" takes it.
xmessage -name gamma -geometry 300x80+780+600 "gamma" &
helpers+=($!)
# Mapped windows only: one that maps later would take the focus from under a test.
win() { xdotool search --onlyvisible --classname "^$1\$" 2>/dev/null | head -1; }
shown() { [ -n "$(win "$1")" ]; }
all_shown() { shown alpha && shown beta && shown gamma; }
if ! wait_for 20 all_shown; then
    echo "FAIL: no xmessage windows"
    xwininfo -root -tree | grep -iE 'alpha|beta|gamma|xmessage'
    exit 1
fi
alpha=$(win alpha) beta=$(win beta) gamma=$(win gamma)
# The window manager's own focus moves (to each window as it maps) are over before anything watches.
activate "$gamma"; activate "$alpha"; activate "$beta"; sleep 1

# Profiles switched to (21H requests), in order, as two hex digits each.
switches() {
    awk '$1 == "hid_send_feature_report" && index($5, "0021") == 1 { printf "%s ", substr($5, 5, 2) }' "$K3SIM_LOG" 2>/dev/null
}
count() { switches | wc -w; }
last_is() { [ "$(switches | awk '{print $NF}')" = "$1" ]; }
active() { xdotool getactivewindow 2>/dev/null; }
# Brings a window to the front through the window manager. Under load openbox
# now and then lets a request pass; after three tries the test sets
# _NET_ACTIVE_WINDOW itself, as the window manager would.
activate() {
    local i j
    for i in 1 2 3; do
        xdotool windowactivate "$1" 2>/dev/null
        for j in $(seq 1 10); do
            [ "$(active)" = "$1" ] && return 0
            sleep 0.1
        done
    done
    echo "note: openbox did not bring window $1 to the front; setting _NET_ACTIVE_WINDOW"
    xprop -root -f _NET_ACTIVE_WINDOW 32x -set _NET_ACTIVE_WINDOW "$1"
}
# expect_switch <window or "dbus:APP"> <profile hex> <what>: one new 21H with that profile.
expect_switch() {
    local before
    before=$(count)
    case $1 in
        dbus:*) gdbus call --session --dest org.k3config.AutoProfile --object-path /org/k3config/AutoProfile \
                    --method org.k3config.AutoProfile.ActiveApplication "${1#dbus:}" >/dev/null \
                    || bad "$3: gdbus call failed" ;;
        *)
            # Already in front, a new activation changes nothing: come from the
            # window no rule names (no switch), and let that settle first.
            if [ "$(active)" = "$1" ]; then activate "$gamma"; sleep 0.6; before=$(count); fi
            activate "$1" ;;
    esac
    if wait_for 10 last_is "$2" && [ "$(count)" -gt "$before" ]; then
        sleep 0.6
        [ "$(count)" -eq $((before + 1)) ] || bad "$3: $(( $(count) - before )) switches, not one ($(switches))"
    else
        bad "$3: no 21H with profile $2 (log: $(switches))"
    fi
}
start_watcher() {
    "$CTL" auto-profile run >>"$OUT/watcher.log" 2>&1 &
    watcher=$!
    wait_for 10 grep -q 'watching the active window' "$OUT/watcher.log" || bad "the watcher did not start"
    wait_for 10 grep -q 'through D-Bus' "$OUT/watcher.log" || bad "the watcher has no D-Bus source"
}
stop_watcher() { kill "$watcher" 2>/dev/null; wait "$watcher" 2>/dev/null; watcher=""; }

echo "== 1. the background watcher alone"
start_watcher
# A second watcher would switch twice: it refuses to run.
timeout 10 "$CTL" auto-profile run >"$OUT/second-watcher.log" 2>&1
[ $? -eq 1 ] && grep -q 'another .k3ctl auto-profile run. is running' "$OUT/second-watcher.log" \
    || bad "a second watcher did not refuse ($(cat "$OUT/second-watcher.log"))"
expect_switch "$alpha" 02 "watcher, alpha"
expect_switch "$beta" 04 "watcher, beta"
expect_switch "$alpha" 02 "watcher, alpha again"
# A burst of focus changes 50 ms apart switches once, to where it ends. The
# watcher logs every activation with its time: should the machine stall one
# gap past 300 ms, the burst was not one and the count is not judged.
lines=$(wc -l <"$OUT/watcher.log")
before=$(count)
xdotool windowactivate --sync "$beta" sleep 0.05 windowactivate --sync "$alpha" sleep 0.05 \
    windowactivate --sync "$beta" sleep 0.05 windowactivate --sync "$alpha" sleep 0.05 windowactivate --sync "$beta"
wait_for 10 last_is 04 || bad "debounce: no switch to beta after the burst ($(switches))"
sleep 0.8
gap=$(tail -n +$((lines + 1)) "$OUT/watcher.log" | awk '/ active: / { t = $1 * 1000; if (n++ && t - p > g) g = t - p; p = t } END { printf "%d", g }')
if [ "$gap" -lt 300 ]; then
    [ "$(count)" -eq $((before + 1)) ] || bad "debounce: $(( $(count) - before )) switches for one burst ($(switches))"
else
    echo "note: a gap of $gap ms within the burst (machine busy); switch count not judged"
fi
# The application in front again, told over D-Bus: its profile is in force, nothing is sent.
before=$(count)
gdbus call --session --dest org.k3config.AutoProfile --object-path /org/k3config/AutoProfile \
    --method org.k3config.AutoProfile.ActiveApplication beta >/dev/null
sleep 1
[ "$(count)" -eq "$before" ] || bad "a switch to the profile in force ($(switches))"
expect_switch dbus:ALPHA 02 "watcher, D-Bus (any case)"
stop_watcher

echo "== 2. the program alone"
start
expect_switch "$beta" 04 "program, beta"
# The pages reloaded: the lighting state was read after the switch.
awk '$1 == "hid_send_feature_report" { if (index($5, "0021") == 1) s = NR; if (index($5, "0088") == 1 && s) r = 1 } END { exit !r }' "$K3SIM_LOG" \
    || bad "program: the pages did not reload after the switch"
expect_switch "$alpha" 02 "program, alpha"
expect_switch dbus:beta 04 "program, D-Bus"
xdotool windowactivate --sync "$wid" 2>/dev/null; sleep 0.2
shot profile-menu-after-switch
stop

echo "== 3. both: the program switches, the watcher yields"
start_watcher
start
expect_switch "$alpha" 02 "both, alpha"
expect_switch "$beta" 04 "both, beta"
grep -q 'runs and switches profiles itself' "$OUT/watcher.log" || bad "both: the watcher did not yield"
stop
# The program has quit: the watcher takes over, through X11 and through D-Bus.
expect_switch "$alpha" 02 "watcher after the program, alpha"
grep -q 'has quit; switching again' "$OUT/watcher.log" || bad "the watcher did not say it took over"
expect_switch dbus:beta 04 "watcher after the program, D-Bus"
stop_watcher

echo "== rules editor"
# Skin 1 in English, skin 2 in German (language menu position 3).
for shot in "1 1" "2 3"; do
    set -- $shot
    skin=$1
    set_cfg 1 "$1" 3 1 4 "$2"
    start
    # Right click on the first profile row, then the menu's last entry (AUTO).
    xdotool mousemove --window "$wid" 945 205 click 3; sleep 0.3
    xdotool mousemove --window "$wid" 900 283 click 1; sleep 0.5
    shot rules-editor-skin$skin
    if [ "$skin" = 1 ]; then
        # "Add the application in front now": the countdown, then the window in front.
        xdotool mousemove --window "$wid" 201 496 click 1; sleep 0.3
        shot rules-editor-countdown
        activate "$gamma"
        wait_for 10 grep -q '^rule=P.. gamma$' "$WORK/modules/setting/autoprofile.ini" \
            || bad "the editor did not take the application in front"
        activate "$wid"; sleep 0.5
        shot rules-editor-added
    fi
    stop
done

# Documents that failed to load or bind show in the program's output.
if grep -E "qrc:.*(Page_AutoProfile|Menu_Prof|Main_K3)" "$OUT/program.log"; then
    bad "warnings from the profile menu or the rules editor"
fi
errors=$(sim_errors)
[ -z "$errors" ] || bad "the simulated keyboard logged errors: $errors"
[ "$fail" -eq 0 ] && echo "PASS" || { echo "switches: $(switches)"; exit 1; }
INNER
