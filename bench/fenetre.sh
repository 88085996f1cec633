#!/usr/bin/env bash
# The window's figures, on a virtual X server (1280 x 1024, 24 bits): time
# from exec to the first frame shown (median of 5), CPU used while idle at the
# main menu over 30 s with the wake-ups per second it took, and the resident
# size there; each against its target.
#   bench/fenetre.sh [BUILD_DIR]     (default build/release; IDLE_SECONDS=30)
set -euo pipefail
cd "$(dirname "$0")/.."
construction=${1:-build/release}
vorn2=$PWD/$construction/src/vorn2
premiere_image=$PWD/$construction/bench/premiere_image
secondes=${IDLE_SECONDS:-30}
if ! command -v xvfb-run >/dev/null || [ ! -x "$vorn2" ] || [ ! -x "$premiere_image" ]; then
  echo "fenetre: xvfb-run, $vorn2 or $premiere_image missing: window figures skipped" >&2
  exit 0
fi
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
printf 'key Enter\nkey Enter\nkey Esc\n' > "$travail/titres.txt"

cat > "$travail/mesure.sh" <<EOF
set -u
cd "$travail"
# Exec to first frame, five times.
for i in 1 2 3 4 5; do "$premiere_image" "$vorn2" >> premieres.txt; done
# Idle at the main menu.
"$vorn2" --script=titres.txt > /dev/null 2>&1 &
p=\$!
sleep 3
lis() {
  awk '{print \$14 + \$15}' /proc/\$p/stat
  awk '/^voluntary_ctxt_switches|^nonvoluntary_ctxt_switches/ {n += \$2} END {print n}' /proc/\$p/status
}
avant=(\$(lis))
sleep $secondes
apres=(\$(lis))
awk '/^VmRSS/ {print \$2}' /proc/\$p/status > rss.txt
kill -9 \$p
echo "\${avant[0]} \${apres[0]} \${avant[1]} \${apres[1]}" > repos.txt
EOF
xvfb-run -a -s '-screen 0 1280x1024x24' bash "$travail/mesure.sh"

tic=$(getconf CLK_TCK)
premiere=$(sort -n "$travail/premieres.txt" | sed -n 3p)
echo "exec to first frame, ms: $(sort -n "$travail/premieres.txt" | tr "\n" " ")"
read -r t0 t1 c0 c1 < "$travail/repos.txt"
rss_ko=$(cat "$travail/rss.txt")
awk -v premiere="$premiere" -v t0="$t0" -v t1="$t1" -v c0="$c0" -v c1="$c1" -v tic="$tic" -v s="$secondes" \
    -v rss="$rss_ko" 'BEGIN {
  cpu = (t1 - t0) / tic / s * 100
  printf "%-44s %10s %12s %8s\n", "window (Xvfb)", "measured", "target", "ratio"
  printf "%-44s %8.1f ms %9s ms %8.2f\n", "exec to first frame (median of 5)", premiere, "<= 100", premiere / 100
  printf "%-44s %9.2f %% %10s %% %8.2f\n", "idle at the main menu, " s " s (" int((c1 - c0) / s) " wake-ups/s)", cpu, "<= 0.5", cpu / 0.5
  printf "%-44s %8.1f MB %9s MB %8.2f\n", "resident size at the main menu", rss / 1024, "<= 40", rss / 1024 / 40
}'
