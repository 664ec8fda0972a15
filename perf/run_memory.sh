#!/usr/bin/env bash
# Resident memory of the program during a whole test run: starts zorvan on a fresh Xvfb
# 1024x768x24, presses "Spustit testy" with xdotool (all ten tests are ticked at start-up) and
# samples VmRSS and VmHWM from /proc once a second until the test window has come and gone.
# Prints Markdown; the samples go to memory-samples.tsv in the current folder.
#
#   perf/run_memory.sh [BUILD_DIR]     (default build-perf; zorvan is built there if missing)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build-perf}
[[ $BUILD = /* ]] || BUILD="$ROOT/$BUILD"
SAMPLES=$PWD/memory-samples.tsv

"$ROOT/scripts/setup.sh" xdotool x11-utils
if [[ ! -x "$BUILD/zorvan" ]]; then
  cmake -S "$ROOT" -B "$BUILD" >/dev/null
  cmake --build "$BUILD" -j"$(nproc)" --target zorvan >/dev/null
fi

n=90
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
APP_PID=""
cleanup() {
  [[ -n $APP_PID ]] && kill "$APP_PID" 2>/dev/null
  kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":$n"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$BUILD/zorvan" >/dev/null 2>&1 &
APP_PID=$!
WIN=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zorvan Benchmark')
WIN=${WIN%%$'\n'*}

kb() { awk -v k="$1:" '$1 == k {print $2}' "/proc/$APP_PID/status"; }
t0=$(date +%s.%N)
printf 'seconds\tphase\tVmRSS_kB\tVmHWM_kB\tRssAnon_kB\tRssFile_kB\n' >"$SAMPLES"
sample() {
  awk -v now="$(date +%s.%N)" -v t0="$t0" -v p="$1" -v rss="$(kb VmRSS)" -v hwm="$(kb VmHWM)" \
    -v anon="$(kb RssAnon)" -v file="$(kb RssFile)" \
    'BEGIN {printf "%.0f\t%s\t%s\t%s\t%s\t%s\n", now - t0, p, rss, hwm, anon, file}' >>"$SAMPLES"
}

for _ in 1 2 3; do sample before; sleep 1; done

# The button lies at 245,264 (190x25) in the tab sheet, whose client origin is 12,32 in the window.
eval "$(xdotool getwindowgeometry --shell "$WIN")"
xdotool mousemove --sync $((X + 12 + 245 + 95)) $((Y + 32 + 264 + 12)) click 1
start=$(date +%s)
phase=cpu seen_test_window=no
while (($(date +%s) - start < 240)); do
  sleep 1
  if xdotool search --onlyvisible --name '^Zorvan Test$' >/dev/null 2>&1; then
    phase=graphics seen_test_window=yes
  elif [[ $seen_test_window = yes ]]; then
    break
  fi
  sample "$phase"
done
run_seconds=$(($(date +%s) - start))
for _ in 1 2 3 4 5; do sample after; sleep 1; done

# The sample of a phase with the largest VmRSS (the last one of equals): VmRSS, VmHWM, RssAnon, RssFile.
peak() { awk -F'\t' -v p="$1" '$2 == p && $3 >= m {m = $3; r = $3 " | " $4 " | " $5 " | " $6} END {print r}' "$SAMPLES"; }
echo "Machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'); Xvfb on $DISPLAY, 1024x768x24"
echo "Run: ${run_seconds} s; test window seen: $seen_test_window; $(($(wc -l <"$SAMPLES") - 1)) samples in $SAMPLES"
echo
echo "| moment | VmRSS (kB) | VmHWM (kB) | of VmRSS: anonymous (kB) | of VmRSS: files (kB) |"
echo "|---|--:|--:|--:|--:|"
echo "| before the run (main window idle) | $(peak before) |"
echo "| CPU tests, largest sample | $(peak cpu) |"
echo "| graphics tests, largest sample | $(peak graphics) |"
echo "| after the run | $(peak after) |"
[[ $seen_test_window = yes ]]
