#!/usr/bin/env bash
# The same screens of k3config-sim drawn by Qt Quick's software renderer and by
# OpenGL, in one X server, must look the same: the main scene after the opening
# animation, the settings panel, the three pages of the function menu (KEY,
# MACRO, COLOR) and the backlighting page, which the menu does not offer and
# lib/BacklightingShot.qml opens in the real view instead (run by the real
# view's Quick Test runner). Each renderer runs from its own fresh copy of the
# program's folder and is forced as a user would force it: QT_QUICK_BACKEND=software, or
# QSG_RHI_BACKEND=opengl with QT_QUICK_BACKEND unset. Each pair of screenshots
# is compared pixel by pixel, allowing for anti-aliasing (lib/pixels.sh).
# Kept for review:
#   <out>/<renderer>/shots/<screen>.png    the screenshots
#   <out>/diff/<screen>.png                the software one, faded, the pixels that differ in red
#   <out>/summary.txt                      the figures of every pair
# Usage: renderers.sh <k3config-sim> <tst_qml_view> <output folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/private-runtime.sh"
. "$here/../support/program-copy.sh"
. "$here/lib/pixels.sh"
program=$1
view_tests=$2
out=$3
renderers="software opengl"
screens="main settings page_key page_macro page_color page_backlighting"

# Tolerances. The two renderers draw text differently (OpenGL from distance
# fields, grey text with coloured subpixel edges; the software renderer from
# rasterised glyphs, grey edges), so glyph edges differ by up to a quarter of
# full scale: a plain "compare -fuzz" would have to let about 2 % of the window
# differ, enough to hide a whole missing panel. Measured against each pixel's 3x3 neighbourhood instead (lib/pixels.sh, level 8 %),
# the text leaves 60 to 250 scattered pixels per screen, in patches of at most
# 11 pixels. A real change makes patches: a missing 12-pixel checkbox gave one
# of 37 pixels, a missing label 155, a control 20 % dimmer 125, the window one
# pixel off 580. Hence at most 20 pixels in a patch and 600 (0.1 % of the
# window) in all.
max_patch=20
max_different=600

rm -rf "$out"
mkdir -p "$out/diff"

# The keyboard as each run finds it: profile 0 on STATIC (code 0) at full
# brightness (63) in slot 0, speed and backlight bytes as in the default
# profile, and the default profile's seven colours on the keyboard's 0..63
# scale. STATIC lights every key in slot 0's colour and stands still, so the
# lighting page's preview looks the same whenever it is shot.
colours=3f0000 colours+=3f2000 colours+=3f3f00 colours+=003f00 colours+=003f3f colours+=00003f colours+=3f003f
colours+=$(printf '0%.0s' $(seq 1 86))
for renderer in $renderers; do
    k3_copy_program "$program" "$out/$renderer"
    printf '[keyboard]\ncurrent=00\n[profile0]\nledType=003f040000e03c\ncolors=%s\n' "$colours" \
        >"$out/$renderer/sim-state.ini"
done
export ROOT=$out LIB=$here/lib RENDERERS=$renderers

rc=0
started=$SECONDS
xvfb-run -a -s "-screen 0 1280x800x24" bash -s <<'INNER' || rc=$?
set -uo pipefail
fail=0

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.6; }
# Takes the pointer off the window (no hover state), lets the scene settle and
# shoots it; a second shot a second later must be the same, or the screen is
# still moving and the pair could not be compared.
still_shot() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    if [ $((X + WIDTH + 5)) -lt 1280 ]; then
        xdotool mousemove $((X + WIDTH + 5)) $((Y + 5))
    else
        xdotool mousemove $((X > 5 ? X - 5 : 0)) $((Y + HEIGHT + 5))
    fi
    sleep 1
    shot "$1"
    sleep 1
    shot again
    local moved
    moved=$(compare -metric AE "$OUT/shots/$1.png" "$OUT/shots/again.png" null: 2>&1)
    rm -f "$OUT/shots/again.png"
    [ "$moved" = 0 ] || { echo "FAILED: $1 ($renderer): $moved pixels changed within a second"; fail=1; }
}

for renderer in $RENDERERS; do
    export OUT=$ROOT/$renderer WORK=$ROOT/$renderer/program
    export PROG=$WORK/k3config-sim K3SIM_STATE=$OUT/sim-state.ini
    unset QT_QUICK_BACKEND QSG_RHI_BACKEND
    case $renderer in
    software) export QT_QUICK_BACKEND=software ;;
    opengl) export QSG_RHI_BACKEND=opengl ;;
    esac
    # The scene graph names its renderer in the program's output.
    export QSG_INFO=1
    source "$LIB/session.sh"
    # English, sounds and animations off.
    set_cfg 2 1 3 1 4 1
    if start; then
        still_shot main
        click 24 14                 # settings
        still_shot settings
        click 24 14
        click 80 198                # KEY
        still_shot page_key
        click 80 245                # MACRO
        still_shot page_macro
        click 80 292                # COLOR
        still_shot page_color
    fi
    stop
done
exit $fail
INNER

# The backlighting page, in the real view, under each renderer.
for renderer in $renderers; do
    case $renderer in
    software) choice=QT_QUICK_BACKEND=software ;;
    opengl) choice=QSG_RHI_BACKEND=opengl ;;
    esac
    env -u QT_QUICK_BACKEND -u QSG_RHI_BACKEND -u QT_QPA_PLATFORM "$choice" QSG_INFO=1 \
        K3_SHOT_DIR="$out/$renderer/shots" QT_LOGGING_RULES="qt.multimedia*=false" \
        xvfb-run -a -s "-screen 0 1280x800x24" "$view_tests" -input "$here/lib/BacklightingShot.qml" \
        >"$out/$renderer/backlighting.log" 2>&1 \
        || { echo "FAILED: the backlighting page could not be shot ($renderer), see $out/$renderer/backlighting.log"; rc=1; }
done
echo "both runs: $((SECONDS - started)) s"

# Each run used the renderer it was given.
for log in program backlighting; do
    grep -q "Using QRhi with backend OpenGL" "$out/opengl/$log.log" \
        || { echo "FAILED: the OpenGL run ($log) does not report OpenGL"; rc=1; }
    ! grep -q "Using QRhi" "$out/software/$log.log" \
        || { echo "FAILED: the software run ($log) reports $(grep -m1 -o 'Using QRhi.*' "$out/software/$log.log")"; rc=1; }
done

# Each click showed something new: every screen differs from the one shot
# before it in at least 1 % of the window (measured: 14 % or more), so no pair
# below compares two pictures of a screen that failed to open.
previous=""
for s in $screens; do
    shot=$out/software/shots/$s.png
    if [ -n "$previous" ] && [ -f "$shot" ] && [ -f "$previous" ]; then
        changed=$(compare -metric AE -fuzz 5% "$previous" "$shot" null: 2>&1 || true)
        [[ "$changed" =~ ^[0-9]+$ ]] && [ "$changed" -ge 6000 ] \
            || { echo "FAILED: $s did not open: $changed pixels changed from $(basename "$previous" .png)"; rc=1; }
    fi
    previous=$shot
done

printf '%-12s %10s %14s %18s\n' screen different "largest patch" "plain (fuzz 5%)" | tee "$out/summary.txt"
for s in $screens; do
    a=$out/software/shots/$s.png b=$out/opengl/shots/$s.png
    if [ ! -f "$a" ] || [ ! -f "$b" ]; then
        echo "FAILED: $s: no screenshot from $([ -f "$a" ] && echo OpenGL || echo the software renderer)"
        rc=1
        continue
    fi
    different="" patch="" plain=""
    read -r different patch plain < <(pixels_compare "$a" "$b" "$out/diff/$s.png") || true
    printf '%-12s %10s %14s %18s\n' "$s" "$different" "$patch" "$plain" | tee -a "$out/summary.txt"
    if ! [[ "$different $patch" =~ ^[0-9]+\ [0-9]+$ ]]; then
        echo "FAILED: $s: the screenshots could not be compared"
        rc=1
    elif [ "$patch" -gt $max_patch ] || [ "$different" -gt $max_different ]; then
        echo "FAILED: $s differs between the renderers: $different pixels (at most $max_different)," \
             "the largest patch $patch pixels (at most $max_patch); see $out/diff/$s.png"
        rc=1
    fi
done
exit $rc
