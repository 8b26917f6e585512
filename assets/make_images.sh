#!/usr/bin/env bash
# Renders the button images and the window icon from the SVG sources beside this script.
# Needs rsvg-convert (Debian package librsvg2-bin) and ImageMagick (imagemagick). Output: ../img/
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../img"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
for name in pause play mini log help setting; do
    rsvg-convert -w 25 -h 25 "$here/img/$name.svg" -o "$work/$name.png"
    # Strip time stamps so that a re-run gives the same bytes.
    convert "$work/$name.png" -strip "PNG32:$out/$name.png"
    # Twice the size, for screens that draw two pixels for one.
    rsvg-convert -w 50 -h 50 "$here/img/$name.svg" -o "$work/$name@2x.png"
    convert "$work/$name@2x.png" -strip "PNG32:$out/$name@2x.png"
done
for s in 16 32 48; do
    rsvg-convert -w "$s" -h "$s" "$here/img/timer.svg" -o "$work/timer-$s.png"
done
convert "$work/timer-16.png" "$work/timer-32.png" "$work/timer-48.png" "$out/timer.ico"
# The same icon as a PNG, for desktop notifications, which name an image file.
convert "$work/timer-48.png" -strip "PNG32:$out/timer.png"

# The desktop icon, in the hicolor theme's sizes.
icons="$here/../packaging/icons"
for s in 16 24 32 48 64 128 256; do
    mkdir -p "$icons/${s}x${s}"
    rsvg-convert -w "$s" -h "$s" "$here/img/timer.svg" -o "$work/icon.png"
    convert "$work/icon.png" -strip "PNG32:$icons/${s}x${s}/wbtimer.png"
done
mkdir -p "$icons/scalable"
cp "$here/img/timer.svg" "$icons/scalable/wbtimer.svg"
