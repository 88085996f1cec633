#!/usr/bin/env bash
# Installs what building and testing vorn needs on Debian 12, and nothing when
# everything is already there. This is the one list of system dependencies.
set -euo pipefail

paquets=(
  g++ cmake ninja-build pkg-config   # compiler and build
  clang                              # second compiler: .ci/run builds and tests with it too
  libclang-rt-14-dev                 # the fuzz targets (libFuzzer and the sanitizers' runtime for clang)
  googletest libgtest-dev libgmock-dev  # unit tests
  libbenchmark-dev                   # benchmarks
  libsdl2-dev                        # the window backend
  libpng-dev                         # screen snapshots of scripted runs
  xvfb xauth                         # window tests on a virtual X server
  console-setup-linux                # 8 x 8 console font the bitmap font is generated from
  hershey-fonts-data                 # stroked fonts of the graphics library
  zlib1g-dev                         # reading the compressed console font at build time
  emscripten nodejs                  # the browser build (./dev web) and its page server
  chromium-headless-shell            # the browser test
  libcairo2-dev fonts-dejavu-core    # pages of the virtual printer and plotter (PDF, PNG, SVG)
  libpoppler-cpp-dev                 # tests read the printed PDF pages back
  desktop-file-utils man-db          # checking the launchers and the manual pages
  xdotool openbox                    # window tests: keys and taps sent, full screen managed
  librsvg2-bin                       # rendering the icon's PNG sizes (desktop/icons/render.sh)
  parallel                           # GNU parallel: the test that runs the parts of a network side by side
)

manquants=()
for p in "${paquets[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    manquants+=("$p")
  fi
done

if [ ${#manquants[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${manquants[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
else
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${manquants[@]}"
