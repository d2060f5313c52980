#!/bin/sh
# Renders the application icon's PNGs from the SVGs (needs rsvg-convert from librsvg2-bin).
set -eu
cd "$(dirname "$0")"
for groesse in 16 32 48 64 128 256; do
    quelle=ventrolo.svg
    [ "$groesse" -le 32 ] && quelle=ventrolo-klein.svg
    mkdir -p "hicolor/${groesse}x${groesse}/apps"
    rsvg-convert -w "$groesse" -h "$groesse" "$quelle" -o "hicolor/${groesse}x${groesse}/apps/ventrolo.png"
done
