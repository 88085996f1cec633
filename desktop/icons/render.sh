#!/usr/bin/env bash
# Renders the PNG sizes of the icon from vorn.svg (needs rsvg-convert, package
# librsvg2-bin). The PNGs are kept in the repository: the build does not run this.
set -euo pipefail
cd "$(dirname "$0")"
for taille in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$taille" -h "$taille" vorn.svg -o "vorn-$taille.png"
done
