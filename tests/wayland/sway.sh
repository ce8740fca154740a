#!/usr/bin/env bash
# The real program under sway, a tiling compositor with xdg-activation, nested
# in Xvfb: its fixed-size window floats at 1000 x 600 instead of being tiled,
# its app id is k3config, and a second start while another client has the
# focus brings the first window to the front with a launcher's activation
# token, and without one says only that the program is already running.
# Checked through sway's own view of its windows (swaymsg get_tree). The
# session runs from a file: a command reading its input would otherwise eat
# the rest of the script.
# Usage: sway.sh <k3config-sim> <activation_token> <output folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/private-runtime.sh"
. "$here/../support/program-copy.sh"
k3_copy_program "$1" "$3"
export HERE=$here TOKEN_TOOL=$(readlink -f "$2")
unset QT_QPA_PLATFORM
export QT_QUICK_BACKEND=software
# sway refuses to run as root: then it runs as nobody, with a runtime folder
# of its own; the clients reach its socket by its full path.
export RUNAS="" SWAY_RUNTIME
SWAY_RUNTIME=$(mktemp -d "${TMPDIR:-/tmp}/k3sway.XXXXXX")
trap 'rm -rf "$SWAY_RUNTIME"; k3_remove_runtime_dir' EXIT
cat >"$SWAY_RUNTIME/sway.cfg" <<'CFG'
output * resolution 1200x760
default_border none
default_floating_border none
focus_on_window_activation focus
CFG
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$SWAY_RUNTIME"
    RUNAS="setpriv --reuid=nobody --regid=nogroup --clear-groups"
fi
cd /

rc=0
cat >"$OUT/session.sh" <<'INNER'
set -uo pipefail
. "$HERE/lib.sh"
sway_pid="" other=""
trap 'stop; [ -n "$other" ] && kill $other 2>/dev/null; [ -n "$sway_pid" ] && kill $sway_pid 2>/dev/null; wait' EXIT

$RUNAS env HOME="$SWAY_RUNTIME" XDG_RUNTIME_DIR="$SWAY_RUNTIME" WLR_BACKENDS=x11 WLR_RENDERER=pixman \
     sway -c "$SWAY_RUNTIME/sway.cfg" >"$OUT/sway.log" 2>&1 &
sway_pid=$!
wait_for 20 compgen -G "$SWAY_RUNTIME/sway-ipc.*" >/dev/null || { echo "sway did not start"; cat "$OUT/sway.log"; exit 1; }
wait_for 20 compgen -G "$SWAY_RUNTIME/wayland-[0-9]" >/dev/null || exit 1
export SWAYSOCK=$(ls "$SWAY_RUNTIME"/sway-ipc.* | head -1)
export WAYLAND_DISPLAY=$(ls -d "$SWAY_RUNTIME"/wayland-[0-9] | head -1)

# view <field>: the program's window as sway sees it (app id k3config).
view() {
    swaymsg -r -t get_tree | python3 -c '
import json, sys
def walk(n):
    yield n
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        yield from walk(c)
for n in walk(json.load(sys.stdin)):
    if n.get("app_id") == "k3config":
        r = n["rect"]
        print({"focused": str(n["focused"]).lower(), "type": n["type"],
               "size": "%dx%d" % (r["width"], r["height"])}[sys.argv[1]])
' "$1"
}
focused() { [ "$(view focused)" = true ]; }
unfocused() { [ "$(view focused)" = false ]; }

QT_LOGGING_RULES="k3.ui.info=true;k3.instance.info=true;qt.multimedia*=false" "$PROG" >"$OUT/program.log" 2>&1 &
pid=$!
wait_for 40 logged_more "opening animation finished" 0 || { echo "FAIL: the pages did not open"; exit 1; }
echo "window: $(view type), $(view size), focused: $(view focused)"
[ "$(view type)" = floating_con ] || { echo "FAIL: the window is tiled"; fail=1; }
[ "$(view size)" = 1000x600 ] || { echo "FAIL: the window is not 1000x600"; fail=1; }
import -window root "$OUT/shots/sway_start.png"

# second <log> [token]: a second start; must leave with 0 and say it runs.
second() {
    local rc=0
    XDG_ACTIVATION_TOKEN=${2:-} timeout 20 "$PROG" >"$OUT/$1" 2>&1 </dev/null || rc=$?
    cat "$OUT/$1"
    [ $rc -eq 0 ] || { echo "FAIL: second start exited with $rc"; fail=1; }
    grep -q 'already running' "$OUT/$1" || { echo "FAIL: no hand-over"; fail=1; }
}
# Another client opens and takes the focus.
cover() {
    weston-flower >/dev/null 2>&1 &
    other=$!
    wait_for 10 unfocused || { echo "FAIL: the other client did not take the focus"; fail=1; }
}

# Without a token sway keeps the focus where it is; nothing is claimed.
cover
second second.log
grep -q 'switch to its window' "$OUT/second.log" || { echo "FAIL: a raise claimed without a token"; fail=1; }
focused && { echo "FAIL: the window took the focus without a token"; fail=1; }

# With the token a launcher would have passed: the first window comes to the front.
token=$("$TOKEN_TOOL" </dev/null) || { echo "FAIL: no activation token"; exit 1; }
second third.log "$token"
grep -q 'brought to the front' "$OUT/third.log" || { echo "FAIL: not brought to the front with a token"; fail=1; }
wait_for 5 focused || { echo "FAIL: sway does not show the window focused"; fail=1; }
import -window root "$OUT/shots/sway_raised.png"
kill $other; other=""
stop
exit $fail
INNER
timeout 200 xvfb-run -a -s "-ac -screen 0 1200x760x24" bash "$OUT/session.sh" </dev/null || rc=$?
echo "screenshots: $OUT/shots"
[ $rc -eq 0 ] && echo ok
exit $rc
