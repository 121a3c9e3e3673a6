#!/usr/bin/env bash
# Renders the program icon (resources/icon_a.xpm, 32 x 32) as the PNG sizes of the hicolor
# icon theme into packaging/icons/, which are committed: the build itself needs no image tools.
# Run it again after changing the icon. Needs ImageMagick's convert (Debian: imagemagick).
# The 32-pixel drawing is first blown up eight times without smoothing, so every size is an
# average of whole source pixels: sharp at 64, 128 and 256, evenly smoothed at the others.
# -strip and the excluded chunks keep dates out of the files, so a re-run gives the same bytes.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_icon="$here/../resources/icon_a.xpm"
command -v convert >/dev/null || { echo "make-icons.sh needs ImageMagick's convert (apt-get install imagemagick)" >&2; exit 1; }

for size in 16 22 24 32 48 64 128 256; do
  out="$here/icons/${size}x${size}/brisvane.png"
  mkdir -p "$(dirname "$out")"
  convert "$source_icon" -filter point -resize 256x256 -filter box -resize "${size}x${size}" \
    -strip -define png:exclude-chunks=date,time "PNG32:$out"
  echo "$out"
done
