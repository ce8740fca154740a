# Comparing two screenshots of the same screen that may differ in anti-aliasing
# only (ImageMagick 6). Source it; the functions need no X server.
#
# A pixel of one picture counts as different when one of its channels lies more
# than PIXELS_LEVEL (percent of full scale) outside the range that channel takes
# in the 3x3 neighbourhood of the same place in the other picture, either way
# round. An edge drawn a fraction of a pixel wider or softer stays inside that
# range; something missing, added, moved or recoloured does not. What is left
# of anti-aliasing is a few scattered pixels, while a real change shows as a
# patch, so the verdict looks at the largest 8-connected patch of different
# pixels as well as at their number.
PIXELS_LEVEL=${PIXELS_LEVEL:-8}

# pixels_excess a b out: per pixel, how far b leaves a's 3x3 range, the largest
# of the three channels, as a grey picture.
pixels_excess() {
    local tmp
    tmp=$(mktemp -d)
    # With "-compose MinusDst" the result is the second picture minus the first,
    # clipped at 0.
    convert \( "$1" -morphology Dilate Square:1 \) "$2" -compose MinusDst -composite "$tmp/above.png"
    convert "$2" \( "$1" -morphology Erode Square:1 \) -compose MinusDst -composite "$tmp/below.png"
    convert "$tmp/above.png" "$tmp/below.png" -compose Plus -composite \
        -separate -evaluate-sequence Max "$3"
    rm -rf "$tmp"
}

# pixels_compare a b diff: prints "<different> <largest patch> <plain>" where
# different is the number of different pixels (see above), largest patch the
# size of their largest 8-connected patch and plain the number of pixels whose
# colours differ by more than 5 % at all (compare -fuzz, for information: text
# alone reaches thousands there). Writes diff: a faded, greyed copy of a with
# the different pixels in red, each circled so that single ones show.
pixels_compare() {
    local a=$1 b=$2 diff=$3 tmp different largest plain
    tmp=$(mktemp -d)
    pixels_excess "$a" "$b" "$tmp/ab.png"
    pixels_excess "$b" "$a" "$tmp/ba.png"
    convert "$tmp/ab.png" "$tmp/ba.png" -evaluate-sequence Max -threshold "$PIXELS_LEVEL%" "$tmp/mask.png"
    read -r different largest < <(pixels_figures "$tmp/mask.png")
    plain=$(compare -metric AE -fuzz 5% "$a" "$b" null: 2>&1 || true)
    pixels_mark "$a" "$tmp/mask.png" "$diff"
    rm -rf "$tmp"
    echo "$different $largest $plain"
}

# pixels_figures mask: prints "<white pixels> <largest 8-connected white patch>".
pixels_figures() {
    local count largest
    count=$(convert "$1" -format '%[fx:round(mean*w*h)]' info:)
    largest=$(convert "$1" -define connected-components:verbose=true -connected-components 8 null: |
              awk 'NR > 1 && $NF == "gray(255)" && $4 > n { n = $4 } END { print n + 0 }')
    echo "$count $largest"
}

# pixels_mark a mask out: a faded, greyed copy of a with the mask's pixels in
# red, each circled so that single ones show.
pixels_mark() {
    convert "$1" -modulate 100,0 -fill white -colorize 70% \
        \( "$2" -morphology Dilate Disk:2 -background red -alpha shape \) -composite "$3"
}

# pixels_sharpness a: how much fine detail (edges, lines, glyphs) the picture
# holds: the mean difference between its grey version and that blurred by one
# pixel, in units of 1/100000 of full scale. A rendering that blurs, however
# slightly, holds markedly less of it than a sharp one of the same screen.
pixels_sharpness() {
    convert "$1" -colorspace Gray \( +clone -blur 0x1 \) -compose Difference -composite \
        -format '%[fx:round(mean*100000)]' info:
}

# The text check, for two pictures of the same screen whose text is drawn in
# two ways: both blurred (sigma PIXELS_TEXT_SIGMA), so the way glyph edges are
# drawn no longer counts but a label missing, moved, resized or recoloured
# does. A pixel differs when a channel of the blurred pictures differs by more
# than PIXELS_TEXT_LEVEL percent.
PIXELS_TEXT_SIGMA=${PIXELS_TEXT_SIGMA:-1.5}
PIXELS_TEXT_LEVEL=${PIXELS_TEXT_LEVEL:-10}

# pixels_text_compare a b diff: prints "<different> <largest patch>"; writes
# diff as pixels_compare does.
pixels_text_compare() {
    local tmp figures
    tmp=$(mktemp -d)
    convert \( "$1" -blur 0x"$PIXELS_TEXT_SIGMA" \) \( "$2" -blur 0x"$PIXELS_TEXT_SIGMA" \) \
        -compose Difference -composite -separate -evaluate-sequence Max \
        -threshold "$PIXELS_TEXT_LEVEL%" "$tmp/mask.png"
    figures=$(pixels_figures "$tmp/mask.png")
    pixels_mark "$1" "$tmp/mask.png" "$3"
    rm -rf "$tmp"
    echo "$figures"
}
