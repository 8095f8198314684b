#!/bin/sh
# Checks the committed artwork against what the dialog and Windows expect of
# it: the icon's two 16-colour images, the logo's exact size and depth (the
# layout places it by its pixel size) on the white of the title band, and the
# pointer's size, colours and hot spot on the tip of the finger.
# Usage: check_artwork.sh RESOURCE_FOLDER
set -u
folder="$1"
. "$(dirname "$0")/binary_fields.sh"

# check_dib WHAT FILE OFFSET SIZE: a 4-bit icon or cursor image of SIZE x SIZE
# (its header gives twice the height: colour bits, then the transparency mask).
check_dib() {
    expect "$1 header size" "$(u32 "$2" "$3")" 40
    expect "$1 width" "$(u32 "$2" $(($3 + 4)))" "$4"
    expect "$1 height (colours and mask)" "$(u32 "$2" $(($3 + 8)))" $(($4 * 2))
    expect "$1 bits per pixel" "$(u16 "$2" $(($3 + 14)))" 4
    expect "$1 compression" "$(u32 "$2" $(($3 + 16)))" 0
}

# check_directory WHAT FILE KIND COUNT: the header of an .ico (1) or .cur (2),
# and that every image it lists lies inside the file.
check_directory() {
    expect "$1 reserved field" "$(u16 "$2" 0)" 0
    expect "$1 kind" "$(u16 "$2" 2)" "$3"
    expect "$1 image count" "$(u16 "$2" 4)" "$4"
    n=0
    while [ "$n" -lt "$(u16 "$2" 4)" ]; do
        entry=$((6 + 16 * n))
        end=$(($(u32 "$2" $((entry + 12))) + $(u32 "$2" $((entry + 8)))))
        check "$1 image $n lies inside the file" test "$end" -le "$(file_size "$2")"
        n=$((n + 1))
    done
}

# mask_bit FILE DIB_OFFSET SIZE X Y: 1 where a 4-bit SIZE x SIZE image is transparent.
mask_bit() {
    colour_stride=$(((($3 * 4 + 31) / 32) * 4))
    mask_stride=$(((($3 + 31) / 32) * 4))
    mask=$(($2 + 40 + 16 * 4 + colour_stride * $3))
    byte="$(u8 "$1" $((mask + ($3 - 1 - $5) * mask_stride + $4 / 8)))"
    echo $(((byte >> (7 - $4 % 8)) & 1))
}

# The application icon: 32 x 32 and 16 x 16, 16 colours each.
icon="$folder/app.ico"
check_directory "icon" "$icon" 1 2
for n in 0 1; do
    entry=$((6 + 16 * n))
    size=$((32 / (n + 1)))
    expect "icon image $n width" "$(u8 "$icon" "$entry")" "$size"
    expect "icon image $n height" "$(u8 "$icon" $((entry + 1)))" "$size"
    expect "icon image $n colours" "$(u8 "$icon" $((entry + 2)))" 16
    expect "icon image $n bits per pixel" "$(u16 "$icon" $((entry + 6)))" 4
    check_dib "icon image $n" "$icon" "$(u32 "$icon" $((entry + 12)))" "$size"
done

# The pointing hand: one 32 x 32, 16-colour image; the hot spot (12, 1) is on
# the finger and the pixel above it is clear, so it is the very tip.
cursor="$folder/pointing_hand.cur"
check_directory "pointer" "$cursor" 2 1
expect "pointer width" "$(u8 "$cursor" 6)" 32
expect "pointer height" "$(u8 "$cursor" 7)" 32
expect "pointer colours" "$(u8 "$cursor" 8)" 16
expect "pointer hot spot x" "$(u16 "$cursor" 10)" 12
expect "pointer hot spot y" "$(u16 "$cursor" 12)" 1
dib="$(u32 "$cursor" 18)"
check_dib "pointer image" "$cursor" "$dib" 32
expect "pointer drawn at the hot spot" "$(mask_bit "$cursor" "$dib" 32 12 1)" 0
expect "pointer clear above the hot spot" "$(mask_bit "$cursor" "$dib" 32 12 0)" 1

# The logo: 165 x 34, 24-bit, uncompressed, on white.
logo="$folder/agency_logo.bmp"
expect "logo signature" "$(head -c 2 "$logo")" "BM"
expect "logo file size field" "$(u32 "$logo" 2)" "$(file_size "$logo")"
expect "logo width" "$(u32 "$logo" 18)" 165
expect "logo height" "$(u32 "$logo" 22)" 34
expect "logo bits per pixel" "$(u16 "$logo" 28)" 24
expect "logo compression" "$(u32 "$logo" 30)" 0
pixels="$(u32 "$logo" 10)"
stride=$(((165 * 3 + 3) / 4 * 4))
expect "logo pixel data size" $(($(file_size "$logo") - pixels)) $((stride * 34))
# Right edge (where the band continues) and corners: white.
for y in 0 16 33; do
    for x in 0 164; do
        offset=$((pixels + y * stride + x * 3))
        expect "logo pixel ($x, $y)" "$(u8 "$logo" "$offset") $(u8 "$logo" $((offset + 1))) $(u8 "$logo" $((offset + 2)))" "255 255 255"
    done
done

finish
