#!/usr/bin/env bash
# The gallery of the example problems: draws every example of a build with
# --batch --snap on the VGA screen (640 x 480, 4:3) into docs/galerie/NAME.png
# and writes docs/gallery.md, the pictures with their descriptions, vorn2's
# examples first. The pictures are never edited by hand: the test
# exemples.*.GalleryPicturesAreWhatTheProgramDraws draws them again and compares.
#   scripts/galerie.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
construction=${1:?usage: scripts/galerie.sh BUILD_DIR}
index=$construction/exemples/index.txt
[ -f "$index" ] || { echo "no $index: build the target exemples first" >&2; exit 1; }

mkdir -p docs/galerie
rm -f docs/galerie/*.png
page=$(mktemp docs/gallery.md.XXXXXX)
trap 'rm -f "$page"' EXIT
{
  echo "# Gallery of the example problems"
  echo
  echo "Every example installed in \`share/vorn/exemples/\` (\`vorn2 --exemples\` and \`vorn1 --exemples\`"
  echo "list them), drawn by \`./dev gallery\` with \`--batch=NAME --snap=NAME.png vga\`: the picture the"
  echo "run leaves on a VGA screen. To open one in the program, type \`exemples\` as the problem"
  echo "directory (\`Fichiers\`, \`Autre chemin\`) and load it (\`Charge fichier\`)."
  echo "The problems are written at build time from the descriptions in \`examples/NAME.txt\`."
  for ordre in 2 1; do
    echo
    echo "## vorn$ordre"
    while IFS=$'\t' read -r fichier description; do
      case "$fichier" in *.pb$ordre) ;; *) continue ;; esac
      nom=${fichier%.*}
      "$construction/src/vorn$ordre" --batch="$construction/exemples/$fichier" --snap="docs/galerie/$nom.png" vga >/dev/null
      echo
      echo "### $nom"
      echo
      echo "$description (\`vorn$ordre --batch=$nom\`)"
      echo
      echo "![$nom](galerie/$nom.png)"
    done < "$index"
  done
} > "$page"
mv "$page" docs/gallery.md
trap - EXIT
echo "docs/gallery.md: $(ls docs/galerie/*.png | wc -l) pictures"
