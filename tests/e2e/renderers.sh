#!/usr/bin/env bash
# The same screens of k3config-sim drawn by Qt Quick's software renderer and by
# OpenGL, in one X server, must look the same: the main scene after the opening
# animation, the settings panel, the three pages of the function menu (KEY,
# MACRO, COLOR) and the backlighting page, which the menu does not offer and
# lib/BacklightingShot.qml opens in the real view instead (run by the real
# view's Quick Test runner). Each run starts from its own fresh copy of the
# program's folder and forces its renderer as a user would: QT_QUICK_BACKEND=software,
# or QSG_RHI_BACKEND=opengl with QT_QUICK_BACKEND unset.
#
# The two renderers draw text in two ways (OpenGL from distance fields, the
# software renderer from rasterised glyphs), and how far glyph edges then differ
# depends on the font that stands in for "Arial". So the screens are shot three
# times, and two checks tell renderer faults from glyph edges on any font:
# - the renderer check: software against OpenGL with its glyphs rasterised as
#   the software renderer does (QML_DISABLE_DISTANCEFIELD=1, run "opengl_native"),
#   pixel by pixel within each pixel's 3x3 neighbourhood (lib/pixels.sh), and
#   the fine detail both hold (pixels_sharpness), which a blur loses;
# - the text check: OpenGL as users see it against opengl_native, the same
#   renderer drawing text the other way, compared after a blur that leaves a
#   glyph's edges out but not a label missing, moved or recoloured.
# Kept for review:
#   <out>/<run>/shots/<screen>.png    the screenshots
#   <out>/diff/<screen>.png           renderer check: the software shot, faded, the pixels that differ in red
#   <out>/diff/<screen>_text.png      text check: the OpenGL shot, likewise
#   <out>/summary.txt                 the figures of every screen
# Usage: renderers.sh <k3config-sim> <tst_qml_view> <output folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/private-runtime.sh"
. "$here/../support/program-copy.sh"
. "$here/lib/pixels.sh"
program=$1
view_tests=$2
out=$3
# opengl_native: OpenGL with the glyphs rasterised as the software renderer
# rasterises them (QML_DISABLE_DISTANCEFIELD), the reference for the renderer check.
renderers="software opengl opengl_native"
screens="main settings page_key page_macro page_color page_backlighting"

# Tolerances, measured on the six screens with DejaVu Sans, Nimbus Sans and
# Liberation Sans standing in for "Arial", against faults planted in the shots.
# Renderer check: at most 106 pixels differ and the largest patch is 11 pixels
# on any font; the fine detail of the two shots agrees within 1 %. Planted: a
# blur of 0.5 pixel gave 3400 pixels or more, patches of 742 and 63 % of the
# detail; the window one pixel off 836 pixels, a patch of 580; a missing
# 12-pixel checkbox a patch of 33, a missing label 137.
max_patch=20
max_different=300
min_detail=90      # percent of the software shot's fine detail, either way round
# Text check (blur 1.5 pixels, level 10 %): up to 680 pixels, patches of at most
# 26 on any font. Planted: a missing label gave a patch of 542 or more, a label
# one pixel lower 136, a recoloured label 557, a label 30 % dimmer 185.
max_text_patch=80
max_text_different=2000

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
    unset QT_QUICK_BACKEND QSG_RHI_BACKEND QML_DISABLE_DISTANCEFIELD
    case $renderer in
    software) export QT_QUICK_BACKEND=software ;;
    opengl) export QSG_RHI_BACKEND=opengl ;;
    opengl_native) export QSG_RHI_BACKEND=opengl QML_DISABLE_DISTANCEFIELD=1 ;;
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
    software) choice=(QT_QUICK_BACKEND=software) ;;
    opengl) choice=(QSG_RHI_BACKEND=opengl) ;;
    opengl_native) choice=(QSG_RHI_BACKEND=opengl QML_DISABLE_DISTANCEFIELD=1) ;;
    esac
    env -u QT_QUICK_BACKEND -u QSG_RHI_BACKEND -u QML_DISABLE_DISTANCEFIELD -u QT_QPA_PLATFORM "${choice[@]}" QSG_INFO=1 \
        K3_SHOT_DIR="$out/$renderer/shots" QT_LOGGING_RULES="qt.multimedia*=false" \
        xvfb-run -a -s "-screen 0 1280x800x24" "$view_tests" -input "$here/lib/BacklightingShot.qml" \
        >"$out/$renderer/backlighting.log" 2>&1 \
        || { echo "FAILED: the backlighting page could not be shot ($renderer), see $out/$renderer/backlighting.log"; rc=1; }
done
echo "the three runs: $((SECONDS - started)) s"

# Each run used the renderer it was given.
for log in program backlighting; do
    for run in opengl opengl_native; do
        grep -q "Using QRhi with backend OpenGL" "$out/$run/$log.log" \
            || { echo "FAILED: the $run run ($log) does not report OpenGL"; rc=1; }
    done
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

printf '%-18s %9s %6s %7s | %9s %6s\n' screen different patch detail "text diff" patch | tee "$out/summary.txt"
for s in $screens; do
    sw=$out/software/shots/$s.png gl=$out/opengl/shots/$s.png native=$out/opengl_native/shots/$s.png
    missing=""
    for f in "$sw" "$gl" "$native"; do
        [ -f "$f" ] || missing+=" $(basename "$(dirname "$(dirname "$f")")")"
    done
    if [ -n "$missing" ]; then
        echo "FAILED: $s: no screenshot from$missing"
        rc=1
        continue
    fi
    different="" patch="" text_different="" text_patch=""
    read -r different patch _ < <(pixels_compare "$sw" "$native" "$out/diff/$s.png") || true
    read -r text_different text_patch < <(pixels_text_compare "$gl" "$native" "$out/diff/${s}_text.png") || true
    sharp_sw=$(pixels_sharpness "$sw") sharp_native=$(pixels_sharpness "$native")
    detail=$(( sharp_sw > 0 ? 100 * sharp_native / sharp_sw : 0 ))
    printf '%-18s %9s %6s %6s%% | %9s %6s\n' "$s" "$different" "$patch" "$detail" "$text_different" "$text_patch" \
        | tee -a "$out/summary.txt"
    if ! [[ "$different $patch $text_different $text_patch" =~ ^[0-9]+\ [0-9]+\ [0-9]+\ [0-9]+$ ]]; then
        echo "FAILED: $s: the screenshots could not be compared"
        rc=1
        continue
    fi
    if [ "$patch" -gt $max_patch ] || [ "$different" -gt $max_different ]; then
        echo "FAILED: $s differs between the renderers: $different pixels (at most $max_different)," \
             "the largest patch $patch pixels (at most $max_patch); see $out/diff/$s.png"
        rc=1
    fi
    if [ "$detail" -lt $min_detail ] || [ "$detail" -gt $((10000 / min_detail)) ]; then
        echo "FAILED: $s: OpenGL holds $detail % of the software renderer's fine detail" \
             "($min_detail to $((10000 / min_detail)) %): one of them blurs"
        rc=1
    fi
    if [ "$text_patch" -gt $max_text_patch ] || [ "$text_different" -gt $max_text_different ]; then
        echo "FAILED: $s: OpenGL's text differs from its rasterised glyphs: $text_different pixels" \
             "(at most $max_text_different), the largest patch $text_patch pixels (at most $max_text_patch);" \
             "see $out/diff/${s}_text.png"
        rc=1
    fi
done

# The checks still see faults: planted in the key page's OpenGL shots, a blur
# of half a pixel must fail the renderer check, the window one pixel lower
# both checks.
planted=$out/planted
mkdir -p "$planted"
if [ -f "$out/opengl_native/shots/page_key.png" ] && [ -f "$out/opengl/shots/page_key.png" ]; then
    convert "$out/opengl_native/shots/page_key.png" -blur 0x0.5 "$planted/blur.png"
    read -r different patch _ < <(pixels_compare "$out/software/shots/page_key.png" "$planted/blur.png" "$planted/blur_diff.png")
    detail=$(( 100 * $(pixels_sharpness "$planted/blur.png") / $(pixels_sharpness "$out/software/shots/page_key.png") ))
    echo "planted blur: $different pixels, largest patch $patch, detail $detail %" | tee -a "$out/summary.txt"
    [ "$patch" -gt $max_patch ] && [ "$detail" -lt $min_detail ] \
        || { echo "FAILED: the renderer check passes a planted blur"; rc=1; }
    convert "$out/opengl/shots/page_key.png" -roll +0+1 "$planted/shift.png"
    read -r text_different text_patch < <(pixels_text_compare "$planted/shift.png" "$out/opengl_native/shots/page_key.png" "$planted/shift_diff.png")
    convert "$out/opengl_native/shots/page_key.png" -roll +0+1 "$planted/shift_native.png"
    read -r different patch _ < <(pixels_compare "$out/software/shots/page_key.png" "$planted/shift_native.png" "$planted/shift_native_diff.png")
    echo "planted shift: renderer check $different pixels, largest patch $patch; text check $text_different, $text_patch" \
        | tee -a "$out/summary.txt"
    [ "$patch" -gt $max_patch ] && [ "$text_patch" -gt $max_text_patch ] \
        || { echo "FAILED: the checks pass a window one pixel off"; rc=1; }
fi
exit $rc
