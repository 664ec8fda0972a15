#!/usr/bin/env bash
# Rates of the six drawing tests through our canvas next to a bare Xlib loop and the nearest
# x11perf tests, all on one fresh Xvfb 1024x768x24 started here; prints Markdown.
#
#   perf/run_gfx.sh [BUILD_DIR] [REPS] [SECONDS_PER_BATCH]
#
# BUILD_DIR (default build-perf) is configured with -DZORVAN_PERF=ON and built if perf_gfx is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-perf}
REPS=${2:-15}
SECONDS_PER_BATCH=${3:-0.3}

scripts/setup.sh x11-apps x11-utils

if [[ ! -x "$BUILD/perf/gfx/perf_gfx" ]]; then
  cmake -S . -B "$BUILD" -DZORVAN_PERF=ON >/dev/null
  cmake --build "$BUILD" -j"$(nproc)" --target perf_gfx >/dev/null
fi

# A display number nobody uses.
n=90
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
export DISPLAY=":$n"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

echo "Machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//');" \
  "Xvfb $(dpkg-query -W -f='${Version}' xvfb 2>/dev/null) on $DISPLAY, 1024x768x24, libX11 $(dpkg-query -W -f='${Version}' libx11-6 2>/dev/null);" \
  "load average at start $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# Median of the per-repetition rates x11perf prints, "(123456.7/sec)".
x11perf_rate() {
  x11perf -repeat 5 -time 2 "$1" 2>/dev/null | grep -v trep | sed -n 's/.*(\([0-9.]*\)\/sec).*/\1/p' |
    sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
rates=()
for t in -rect100 -fellipse100 -dot -hseg100 -vseg100 -seg100; do rates+=("$(x11perf_rate "$t")"); done

"$BUILD/perf/gfx/perf_gfx" --reps "$REPS" --seconds "$SECONDS_PER_BATCH" --x11perf "$(IFS=,; echo "${rates[*]}")"
