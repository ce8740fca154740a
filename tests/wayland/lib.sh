# The program under weston nested in Xvfb: weston's x11 backend gives it a real
# seat, and what xdotool types into the Xvfb window (weston's output) reaches
# the Wayland client through that seat. Source inside the Xvfb session. Expects
# PROG, WORK, OUT (program-copy.sh) and HERE (this folder). Sets `pid` and the
# window's place in the output, `wx` `wy` (from a screenshot: the background is
# one colour, kWestonBackground).

kWestonBackground='#203040'
kWestonSocket=wayland-k3test
weston_pid=""
pid=""
fail=0

# wait_for seconds command...: every 0.1 s until the command succeeds.
wait_for() {
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.1
    done
}
logged() { local n; n=$(grep -c -- "$1" "$OUT/${2:-program.log}" 2>/dev/null); echo "${n:-0}"; }
logged_more() { [ "$(logged "$1" "${3:-}")" -gt "$2" ]; }

# weston_start [backend]: weston on its own socket in this run's XDG_RUNTIME_DIR;
# --debug allows weston-screenshooter.
weston_start() {
    weston --backend="${1:-x11-backend.so}" --use-pixman --socket=$kWestonSocket \
        --width=1200 --height=760 --config="$HERE/weston.ini" --debug >"$OUT/weston.log" 2>&1 &
    weston_pid=$!
    wait_for 20 test -S "$XDG_RUNTIME_DIR/$kWestonSocket" || { echo "weston did not start"; cat "$OUT/weston.log"; return 1; }
    export WAYLAND_DISPLAY=$kWestonSocket
}
weston_stop() {
    [ -n "$weston_pid" ] || return 0
    kill -TERM "$weston_pid" 2>/dev/null
    wait "$weston_pid" 2>/dev/null
    weston_pid=""
}

# Starts the program and returns once the opening animation has ended.
start() {
    local opened
    opened=$(logged "opening animation finished")
    QT_LOGGING_RULES="k3.ui.info=true;k3.input.info=true;k3.instance.info=true;qt.multimedia*=false" \
        "$PROG" >>"$OUT/program.log" 2>&1 &
    pid=$!
    wait_for 40 logged_more "opening animation finished" "$opened" \
        || { echo "the pages did not open"; cat "$OUT/program.log"; fail=1; return 1; }
    # Weston's x11 backend follows the pointer only after the pointer has
    # entered its output window, so it comes in from outside (the X screen is
    # larger than the output). The middle of the output lies inside the window
    # wherever weston puts it; keys go to the window under the pointer.
    xdotool mousemove 1250 790 sleep 0.2 mousemove 590 370 sleep 0.1 mousemove 600 380
    sleep 0.5
    locate
}
gone() { ! kill -0 "$pid" 2>/dev/null; }
stop() {
    [ -n "$pid" ] || return 0
    kill -TERM "$pid" 2>/dev/null
    wait_for 10 gone || { echo "the program did not end on TERM"; kill -KILL "$pid" 2>/dev/null; fail=1; }
    wait "$pid" 2>/dev/null
    pid=""
}

# Where the window is in weston's output: the box of everything that is not
# background, after an erosion that wipes out the pointer (drawn by weston,
# wherever it last saw it) and shrinks the window by kErode on every side.
kErode=10
locate() {
    local box w h
    import -window root "$OUT/locate.png" || return 1
    box=$(convert "$OUT/locate.png" -crop 1200x760+0+0 +repage -fuzz 3% \
        -fill black -opaque "$kWestonBackground" -fill white +opaque black \
        -morphology Erode Square:$kErode -format '%@' info:)
    # WxH+X+Y
    read -r w h wx wy <<<"$(echo "$box" | tr 'x+' '  ')"
    w=$((w + 2 * kErode)) h=$((h + 2 * kErode)) wx=$((wx - kErode)) wy=$((wy - kErode))
    echo "window: ${w}x$h+$wx+$wy"
    [ "${w}x$h" = 1000x600 ] || { echo "FAIL: the window is not 1000x600"; fail=1; return 1; }
}

# click x y [button]: in window coordinates.
click() {
    xdotool mousemove $((wx + $1)) $((wy + $2)) click "${3:-1}"
    sleep 0.4
}

# A screenshot of weston's output. Nested in Xvfb it is taken from the X
# server: after weston-screenshooter, weston 10's x11 backend drops the pointer
# to the output's corner and the clicks that follow miss the window. Headless,
# weston's own screenshooter (writes into the current folder) is the only way.
weston_shot() {
    if [ -n "${DISPLAY:-}" ]; then
        import -window root -crop 1200x760+0+0 +repage "$OUT/shots/$1.png" || { echo "no screenshot $1"; fail=1; }
        return
    fi
    (cd "$OUT/shots" && rm -f wayland-screenshot-*.png && weston-screenshooter \
        && mv wayland-screenshot-*.png "$1.png") || { echo "no screenshot $1"; fail=1; }
}
