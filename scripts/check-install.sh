#!/usr/bin/env bash
# The installation as a user gets it: a copy of the committed source tree is
# built (release, no tests) and installed into a temporary prefix; the source
# copy and its build are then moved away, and the installed programs are
# checked from there (tests/installation/installe.sh --installed).
set -euo pipefail
cd "$(dirname "$0")/.."
travail=$(mktemp -d "${TMPDIR:-/tmp}/vorn_verification_XXXXXX")
trap 'rm -rf "$travail"' EXIT

git archive --format=tar HEAD | (mkdir "$travail/source" && tar -x -C "$travail/source")
cmake -S "$travail/source" -B "$travail/source/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVORN_TESTS=OFF -DVORN_BENCH=OFF >/dev/null
cmake --build "$travail/source/build" >/dev/null
cmake --install "$travail/source/build" --prefix "$travail/prefixe" >/dev/null
mv "$travail/source" "$travail/source-ailleurs"
VORN_VERSION=$(sed -n 's/^project(vorn VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt) \
  tests/installation/installe.sh --installed "$travail/prefixe"
