#!/bin/sh
# Draws the wait dialog's animation, a clock face whose hand goes round in
# twelve steps, and writes it as an AVI of PNG frames (lossless and small).
#   sh data/make_clock_avi.sh data/clock.avi
# Needs ImageMagick's convert and ffmpeg; the result is kept in data/.
set -eu
out=${1:-clock.avi}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=80
c=$((size / 2))
ticks=""
for h in 0 1 2 3 4 5 6 7 8 9 10 11; do
  ticks="$ticks $(awk -v h=$h -v c=$c 'BEGIN { a = h * 3.14159265 / 6;
    printf "line %.1f,%.1f %.1f,%.1f", c + 29 * sin(a), c - 29 * cos(a), c + 34 * sin(a), c - 34 * cos(a) }')"
done
for i in 0 1 2 3 4 5 6 7 8 9 10 11; do
  hand=$(awk -v i=$i -v c=$c 'BEGIN { a = i * 3.14159265 / 6;
    printf "line %d,%d %.1f,%.1f", c, c, c + 25 * sin(a), c - 25 * cos(a) }')
  convert -size ${size}x${size} xc:'#c0c0c0' \
    -fill white -stroke '#000080' -strokewidth 3 -draw "circle $c,$c $c,3" \
    -stroke black -strokewidth 2 -draw "$ticks" \
    -stroke '#c00000' -strokewidth 4 -draw "$hand" \
    -fill black -stroke none -draw "circle $c,$c $c,$((c + 3))" \
    "$work/f$(printf %02d $i).png"
done
ffmpeg -loglevel error -y -framerate 6 -i "$work/f%02d.png" -c:v png -pix_fmt rgb24 -f avi "$out"
