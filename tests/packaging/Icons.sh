#!/usr/bin/env bash
# The program's icon in the hicolor theme: a PNG of each size with an alpha
# channel, and an SVG that shows the same as the largest PNG.
# Usage: Icons.sh THEME_FOLDER (facts in NURVEL_* variables)
set -euo pipefail
theme=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# A command that fails on its own says which one it was.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND exited with $?" >&2' ERR

largest=0
for size in $NURVEL_ICON_SIZES; do
  png=$theme/${size}x$size/apps/$NURVEL_APP_ID.png
  [[ $(identify -format '%m %w %h %[channels]' "$png") == "PNG $size $size srgba" ]] ||
    fail "$png: $(identify "$png")"
  # The corners lie (mostly) outside the rounded tile, the middle inside it.
  corner=$(convert "$png" -format '%[fx:p{0,0}.a]' info:)
  middle=$(convert "$png" -format "%[fx:p{$((size / 2)),$((size / 2))}.a]" info:)
  awk -v c="$corner" -v m="$middle" 'BEGIN { exit !(c < 0.5 && m == 1) }' || fail "$png: corner alpha $corner, middle alpha $middle"
  ((size > largest)) && largest=$size
done

svg=$theme/scalable/apps/$NURVEL_APP_ID.svg
rsvg-convert -w "$largest" -h "$largest" "$svg" -o "$scratch/svg.png"
difference=$(compare -metric RMSE "$scratch/svg.png" "$theme/${largest}x$largest/apps/$NURVEL_APP_ID.png" null: 2>&1 |
  sed -E 's/.*\((.*)\)/\1/') || true
awk -v d="$difference" 'BEGIN { exit !(d < 0.01) }' || fail "the SVG differs from the $largest-pixel PNG by $difference"
