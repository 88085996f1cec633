#!/usr/bin/env bash
# Installs the build into a fresh prefix, moves the installed tree elsewhere
# and checks, from an empty directory, that the moved vorn2 still finds its
# help file beside itself (F1 in the main menu), that the launchers, icon,
# manual pages, README, user's manual and example problems are in place, that
# every program answers --version and that the examples are found.
#   installe.sh BUILD_DIR
#   installe.sh --installed PREFIX    the same checks on a tree installed already
set -euo pipefail
racine=$(mktemp -d "${TMPDIR:-/tmp}/vorn_installation_XXXXXX")
trap 'rm -rf "$racine"' EXIT

if [ "$1" = "--installed" ]; then
  cp -a "$2" "$racine/ailleurs"
else
  cmake --install "$1" --prefix "$racine/prefixe" >/dev/null
  mv "$racine/prefixe" "$racine/ailleurs"
fi
p=$racine/ailleurs

for f in bin/vorn1 bin/vorn2 bin/prepshow bin/show bin/vorn-page share/vorn/vorn.hlp \
         share/applications/vorn1.desktop share/applications/vorn2.desktop \
         share/icons/hicolor/scalable/apps/vorn.svg share/icons/hicolor/48x48/apps/vorn.png \
         share/man/man1/vorn1.1 share/man/man1/vorn2.1 share/man/man1/prepshow.1 share/man/man1/show.1 \
         share/man/man1/vorn-page.1 share/doc/vorn/manuel.md share/doc/vorn/README.md \
         share/vorn/exemples/index.txt share/vorn/exemples/kepler.pb2 share/vorn/exemples/lorenz.pb1 \
         share/doc/vorn/gallery.md share/doc/vorn/galerie/kepler.png; do
  [ -e "$p/$f" ] || { echo "missing after install: $f" >&2; exit 1; }
done

# Every relative link and picture of the installed documentation leads to a
# file that was installed with it.
for page in "$p"/share/doc/vorn/*.md; do
  for cible in $(grep -oE '\]\([^)#: ]+' "$page" | sed 's/^](//'); do
    [ -e "$(dirname "$page")/$cible" ] || { echo "$(basename "$page"): link to a missing file: $cible" >&2; exit 1; }
  done
done

for programme in vorn1 vorn2 prepshow show vorn-page; do
  version=$("$p/bin/$programme" --version)
  [ "$version" = "$programme $VORN_VERSION" ] || { echo "unexpected --version: $version" >&2; exit 1; }
done

mkdir "$racine/travail"
cd "$racine/travail"
printf 'key Enter\nkey Enter\nkey Esc\nkey F1\nkey Esc\ntype t\ntype o\nkey Enter\n' > aide.txt
statut=0
"$p/bin/vorn2" --headless --script=aide.txt --trace=aide.trace || statut=$?
if [ "$statut" -ne 0 ] || ! grep -q '^text .* " \* Aide \* "$' aide.trace; then
  echo "the moved vorn2 did not show its help (status $statut):" >&2
  cat aide.trace >&2
  exit 1
fi
echo "help found by the moved installation: ok"

# The moved tree finds its examples: listed, and computed by their short name.
"$p/bin/vorn1" --exemples | grep -q '^  lorenz ' || { echo "the moved vorn1 does not list its examples" >&2; exit 1; }
"$p/bin/vorn2" --batch=kepler --steps=10 | grep -q '^trajectoire=1 ' ||
  { echo "the moved vorn2 does not compute its example kepler" >&2; exit 1; }
echo "examples found by the moved installation: ok"
