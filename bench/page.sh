#!/usr/bin/env bash
# vorn-page's figures on streams generated here (never kept): the resident
# size and time of a printer stream of 870 full pages of bit images (287 MB)
# drawn as PDF, and of a plotter stream at the bound (10^6 strokes, 32 MB)
# drawn as SVG; each size against its target. Whole-stream reading took
# 497 MB and 453 MB for them.
#   bench/page.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
construction=${1:-build/release}
page=$PWD/$construction/src/vorn-page
if [ ! -x /usr/bin/time ] || [ ! -x "$page" ]; then
  echo "page: /usr/bin/time or $page missing: page figures skipped" >&2
  exit 0
fi
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
cd "$travail"

# A page: spacing 14/216 inch, 171 bands of 1920 columns at 240 dots per inch.
{ printf '\033*\003\200\007'; head -c 1920 /dev/zero | tr '\0' '\377'; printf '\r\n'; } > bande.bin
{ printf '\0333\016'; for _ in $(seq 171); do cat bande.bin; done; } > page.bin
for _ in $(seq 870); do cat page.bin; done > grand.prn
awk 'BEGIN {
  printf "IN;CA7;SP1;"
  for (i = 0; i < 1000000; i++) {
    y = 521 + int(i / 40) % 7200; x = 603 + (i % 40) * 250
    printf "PU;PA %d %d;PD;PA %d %d;", x, y, x + 200, y
  }
  printf "SP0;"
}' > borne.hpgl

mesure() {
  /usr/bin/time -f '%M %e' -o mesure.txt "$page" "$1" "$2" 2> erreurs.txt || { cat erreurs.txt >&2; exit 1; }
  read -r ko secondes < mesure.txt
  awk -v nom="$3" -v ko="$ko" -v s="$secondes" -v taille="$(stat -c %s "$1")" 'BEGIN {
    printf "%-44s %8.1f MB %9s MB %8.2f   (%.0f MB in %.2f s)\n", nom, ko / 1024, "<= 32", ko / 1024 / 32, taille / 1e6, s
  }'
  rm -f "$2"
}
printf "%-44s %10s %12s %8s\n" "vorn-page" "resident" "target" "ratio"
mesure grand.prn grand.pdf "printer, 870 pages of bit images, PDF"
mesure borne.hpgl borne.svg "plotter, 10^6 strokes (the bound), SVG"
