#!/usr/bin/env bash
# The keyboard is there but may not be opened (the simulated keyboard refuses
# opens for permission): the program says so once, with the fix, and reaches
# the keyboard as soon as access is given. A keyboard it may open: no notice.
# Runs on a copy of the program folder with the shipped configuration (English).
# Usage: permission_notice.sh <k3config-sim> <output folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/private-runtime.sh"
program=$1
out=$2
. "$here/../support/program-copy.sh"
k3_copy_program "$program" "$out"
cp "$out/program/modules/setting/apConfigD.bin" "$out/program/modules/setting/apConfig.bin"
cd /
export QT_LOGGING_RULES="qt.multimedia*=false"
export K3SIM_STATE=$out/sim-state.ini K3SIM_LOG=$out/hid.log K3SIM_CTL=$out/ctl
# The notice's title: msg/4 of the English texts.
title=$(awk '/^\[/ { msg = ($0 == "[msg]") } msg && sub(/^4=/, "")' "$out/program/modules/i18n/lang_031000.ini")
export TITLE=$title

xvfb-run -a -s "-screen 0 1280x800x24" bash -s <<'INNER'
set -uo pipefail
pid=""
trap '[ -n "$pid" ] && kill -KILL $pid 2>/dev/null' EXIT
fail() { echo "FAIL: $*"; exit 1; }
start() {
    "$PROG" >>"$OUT/program.log" 2>&1 &
    pid=$!
    for i in $(seq 1 150); do
        xdotool search --onlyvisible --pid $pid >/dev/null 2>&1 && return
        sleep 0.1
    done
    fail "no window"
}
notices() { xdotool search --onlyvisible --name "^$TITLE" 2>/dev/null | wc -l; }
ctl() { echo "$1" >"$OUT/ctl"; }
stop() {
    kill -TERM $pid
    wait $pid
    local rc=$?
    pid=""
    [ $rc -eq 0 ] || fail "exit code $rc"
}
opened() { grep -c '^hid_open_path k3sim:[^ ]* [0-9]* 0 ' "$OUT/hid.log"; }

# 1. Refused: one notice with the fix, also after further device checks.
K3SIM_DENY=1 start
box=""
for i in $(seq 1 100); do
    box=$(xdotool search --onlyvisible --name "^$TITLE" 2>/dev/null | head -1) && [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "no notice"
sleep 1
import -window root "$OUT/notice.png" || true
grep -q 'permission denied' "$OUT/hid.log" || fail "the keyboard did not refuse"
[ "$(opened)" -eq 0 ] || fail "opened although refused"
ctl unplug; ctl plug
sleep 4
[ "$(notices)" -eq 1 ] || fail "$(notices) notices after a re-check"
xdotool key --window "$box" Return
sleep 1
[ "$(notices)" -eq 0 ] || fail "the notice did not close"
ctl unplug; ctl plug
sleep 4
[ "$(notices)" -eq 0 ] || fail "a second notice"
# Access given (the rule installed and reloaded): the keyboard is reached.
ctl allow
for i in $(seq 1 60); do [ "$(opened)" -gt 0 ] && break; sleep 0.1; done
[ "$(opened)" -gt 0 ] || fail "not reached after access was given"
[ "$(notices)" -eq 0 ] || fail "a notice after access was given"
stop
echo "refused: one notice; reached once allowed"

# 2. A keyboard it may open: no notice.
: >"$OUT/hid.log"
start
sleep 5
[ "$(notices)" -eq 0 ] || fail "notice without a refusal"
[ "$(opened)" -gt 0 ] || fail "keyboard not opened"
stop
if grep -q ERROR "$OUT/hid.log"; then grep ERROR "$OUT/hid.log"; fail "framing errors"; fi
echo "ok"
INNER
