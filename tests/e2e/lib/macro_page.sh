# Driving the macro page of a running k3config-sim as a person would, and checking
# what it wrote: the macro file and the bytes the simulated keyboard received.
# Source this file inside the X session of the test. It expects:
#   wid            the program's window id (xdotool)
#   WORK           the program's folder (holding modules/)
#   K3SIM_STATE    the simulated keyboard's state file
#   K3SIM_LOG      the simulated keyboard's log (optional for macro_expect_slot)
# Waits assume animations off (configuration position 3 = 1).
#
# Where things are, in window coordinates (the page frame at (171, 96), the
# macro page 46 pixels down in it, so the page's origin is (171, 142)):
#   MACRO function button        (80, 245)
#   macro list row r             (360, 229 + 19 r)       right click: context menu
#   context menu entry k of r    (267, 192 + 20 r + 20 k) k: 0 LOAD, 1 SAVE, 2 RENAME, 3 CANCEL
#   record / stop buttons        (749, 207) / (769, 207)
#   step list row r              (700, 229 + 19 r)
#   delete / cut / paste / copy  (627, 229) / (627, 251) / (627, 273) / (627, 295)
#   key field / its name list    (520, 358) / arrow (600, 358)
#   key add button               (627, 358)
#   pause input / pause add      (545, 380) / (627, 381)
#   key-name list row r          (530, 158 + 19 r), list scrolled to its top

macro_page_click() {   # x y [button]
    xdotool mousemove --window "$wid" "$1" "$2" click "${3:-1}"
    sleep 0.4
}
macro_open_page() { macro_page_click 80 245; sleep 1; }
macro_select() { macro_page_click 360 $((229 + 19 * $1)); }
macro_menu() {   # row entry
    macro_page_click 360 $((229 + 19 * $1)) 3
    sleep 0.3
    macro_page_click 267 $((192 + 20 * $1 + 20 * $2))
}
macro_step() { macro_page_click 700 $((229 + 19 * $1)); }
macro_record_start() { macro_page_click 749 207; }
macro_record_stop() { macro_page_click 769 207; sleep 0.5; }

# macro_record_typing row keysym...: selects the macro in row `row`, records the
# keys typed with xdotool (each a press and a release), stops.
macro_record_typing() {
    local row=$1
    shift
    macro_select "$row"
    macro_record_start
    xdotool key --delay 120 "$@"
    sleep 0.5
    macro_record_stop
}

# macro_add_pause ms [before-step]: types the pause and adds it, in front of
# the given step (clicked to select it) or at the end.
macro_add_pause() {
    [ $# -gt 1 ] && macro_step "$2"
    macro_page_click 545 380
    xdotool key --delay 60 ctrl+a
    xdotool type --delay 60 "$1"
    xdotool key Return
    sleep 0.2
    macro_page_click 627 381
}

# macro_file_steps name: the steps stored in the macro's file, one a line.
macro_file_steps() {
    local file="$WORK/modules/macro/$1.bin"
    [ -f "$file" ] || { echo "no file $file" >&2; return 1; }
    local total
    total=$(awk -F= '/^\[config\]/{s=1;next} /^\[/{s=0} s&&$1=="total"{print $2}' "$file")
    awk -F= -v total="${total:-0}" '
        /^\[macro\]/ { s = 1; next } /^\[/ { s = 0 }
        s { k = $1; sub(/^[^=]*=/, ""); v[k] = $0 }
        END { for (i = 0; i < total; ++i) print (i in v) ? v[i] : "0" }' "$file" | sed 's/^"\(.*\)"$/\1/'
}

# macro_expect_file name step...: the file holds exactly these steps.
macro_expect_file() {
    local name=$1
    shift
    local want got
    want=$(printf '%s\n' "$@")
    got=$(macro_file_steps "$name") || return 1
    if [ "$got" != "$want" ]; then
        echo "macro $name: steps differ"
        echo "  want: $(printf '%s|' "$@")"
        echo "  got:  $(echo "$got" | tr '\n' '|')"
        return 1
    fi
    echo "macro $name holds $# steps as expected"
}

# macro_expect_slot slot hex: the simulated keyboard's macro slot holds `hex`
# followed by zeros up to 128 bytes, and the log shows the 10H request for it
# with no framing error.
macro_expect_slot() {
    local slot=$1 hex=$2
    local want got
    want=$(printf '%-256s' "$hex" | tr ' ' 0)
    got=$(sed -n "s/^macro$slot=//p" "$K3SIM_STATE" | head -1)
    if [ "$got" != "$want" ]; then
        echo "slot $slot: bytes differ"
        echo "  want: $want"
        echo "  got:  $got"
        return 1
    fi
    if [ -n "${K3SIM_LOG:-}" ]; then
        grep -Eq "^hid_send_feature_report [^ ]+ 9 9 001000$(printf '%02x' "$slot")" "$K3SIM_LOG" \
            || { echo "slot $slot: no 10H request in the log"; return 1; }
        if grep -q ' ERROR ' "$K3SIM_LOG"; then
            echo "simulated keyboard logged errors:"
            grep ' ERROR ' "$K3SIM_LOG" | head -5
            return 1
        fi
    fi
    echo "slot $slot holds the expected $(( ${#hex} / 2 )) bytes"
}

# macro_key_by_name row: opens the key-name list, picks the name in `row` (the
# list at its top: row 0 is "A"), and adds it as a key step.
macro_key_by_name() {
    macro_page_click 600 358
    macro_page_click 530 $((158 + 19 * $1))
    macro_page_click 627 358
}
