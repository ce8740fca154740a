# The program in the X session of a test: its configuration, starting and
# stopping it, screenshots and bounded waits. Source this file inside the X
# session. It expects:
#   PROG   the program (a copy in its own folder)
#   WORK   that folder (holding modules/)
#   OUT    the output folder: program.log goes there, screenshots into OUT/shots
# and sets `pid` and `wid` (the running program and its window) and `fail`.
# The program is stopped when the sourcing shell exits.

session_cfg=$WORK/modules/setting/apConfig.bin
[ -f "$OUT/apConfig.orig" ] || cp "$session_cfg" "$OUT/apConfig.orig"
fail=${fail:-0}
pid=""
wid=""
trap 'stop' EXIT

# set_cfg position value ...: the original configuration with common/<position> changed.
set_cfg() {
    cp "$OUT/apConfig.orig" "$session_cfg"
    while [ $# -gt 0 ]; do
        sed -i "s|^$1=.*|$1=$2|" "$session_cfg"
        shift 2
    done
}

# wait_for seconds command...: runs the command every 0.1 s until it succeeds;
# fails once the seconds have passed.
wait_for() {
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.1
    done
}

# Lines of the program's output that contain the text.
logged() {
    local n
    n=$(grep -c -- "$1" "$OUT/program.log" 2>/dev/null)
    echo "${n:-0}"
}
logged_more() { [ "$(logged "$1")" -gt "$2" ]; }
gone() { ! kill -0 "$pid" 2>/dev/null; }
find_window() {
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
    [ -n "$wid" ]
}

# Starts the program and returns once its pages take clicks: the window is
# shown and the opening animation has ended (the program says so on the k3.ui
# logging category).
start() {
    local opened
    opened=$(logged "opening animation finished")
    QT_LOGGING_RULES="k3.ui.info=true" "$PROG" >>"$OUT/program.log" 2>&1 &
    pid=$!
    wid=""
    wait_for 30 find_window || { echo "no window"; fail=1; return 1; }
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    wait_for 30 logged_more "opening animation finished" "$opened" \
        || { echo "the pages did not open"; fail=1; return 1; }
    sleep 0.3
}

# Ends the program: TERM, then KILL after ten seconds.
stop() {
    [ -n "$pid" ] || return 0
    kill -TERM "$pid" 2>/dev/null
    if ! wait_for 10 gone; then
        echo "the program did not end on TERM"
        kill -KILL "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null
    pid=""
}

shot() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    import -window root -crop 1000x600+$X+$Y +repage "$OUT/shots/$1.png"
}
