#!/usr/bin/env bash
# The situations that decide how the share of a test's time taken by other programs is
# measured, run with the real program, each on a private Xvfb 1024x768x24:
#
#   idle         three full `zorvan run`; on a quiet machine no figure should exceed 1 %
#   two-loops    a busy loop on each processor: `zorvan run cpu` counts none of the four
#   other-core   the benchmark on processor 0, a busy loop on processor 1: the four count
#   shared-core  the program and its Xvfb together on processor 0, nothing else: `zorvan run
#                gfx` counts the drawing tests although the two wait for each other
#   covered      `zorvan run vlines` with a window mapped over all but a 20-pixel strip of the
#                test window half a second in: not counted (with BEFORE=path/to/older/zorvan
#                the same for that binary, to show the rate it used to report)
#   window       the window's run of the four processor tests beside two busy loops; the
#                window is saved as window-two-loops.png in the current folder
#
#   perf/interference_cases.sh [BUILD_DIR] [CASE...]     (default build-perf, every case)
#
# Prints each case's output with the load average before it. The idle case means something
# only on a machine where nothing else runs: look at `uptime` first.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build-perf}
[[ $BUILD = /* ]] || BUILD="$ROOT/$BUILD"
shift || true
CASES=("$@")
((${#CASES[@]})) || CASES=(idle two-loops other-core shared-core covered window)

"$ROOT/scripts/setup.sh" xdotool x11-utils x11-apps
if [[ ! -x "$BUILD/zorvan" ]]; then
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD" -j"$(nproc)" --target zorvan >/dev/null
fi
ZORVAN=$BUILD/zorvan

PIDS=()
XVFB_PID=""
cleanup() {
  local p
  for p in "${PIDS[@]}" $XVFB_PID; do kill "$p" 2>/dev/null || true; done
  PIDS=()
  XVFB_PID=""
}
trap cleanup EXIT

# Starts Xvfb on a free display, on the given processors ("" for any).
start_x() {
  local n=90
  while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
  if [[ -n $1 ]]; then
    taskset -c "$1" Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  else
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  fi
  XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return; sleep 0.1; done
  echo "Xvfb did not start" >&2
  exit 1
}

busy_loop() {
  taskset -c "$1" yes >/dev/null &
  PIDS+=($!)
}

heading() {
  echo
  echo "== $1 (load average $(cut -d' ' -f1-3 /proc/loadavg))"
}

# An X window dump of 24-bit TrueColor (what Xvfb 1024x768x24 gives) as a PNG.
xwd_to_png() {
  python3 - "$1" "$2" <<'EOF'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', data[:100])
header_size, width, height, bpl, ncolors = h[0], h[4], h[5], h[12], h[19]
pixels = data[header_size + ncolors * 12:]
rows = b''.join(b'\0' + b''.join(bytes((pixels[y * bpl + 4 * x + 2], pixels[y * bpl + 4 * x + 1], pixels[y * bpl + 4 * x]))
                                 for x in range(width)) for y in range(height))
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b'')
open(sys.argv[2], 'wb').write(png)
EOF
}

echo "Machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'); $ZORVAN"

for c in "${CASES[@]}"; do
  case $c in
    idle)
      start_x ""
      for i in 1 2 3; do
        heading "idle, full run $i"
        "$ZORVAN" run
      done
      ;;
    two-loops)
      start_x ""
      busy_loop 0
      busy_loop 1
      heading "two busy loops, one per processor"
      "$ZORVAN" run cpu || true
      ;;
    other-core)
      start_x ""
      busy_loop 1
      heading "the benchmark on processor 0, a busy loop on processor 1"
      taskset -c 0 "$ZORVAN" run cpu
      ;;
    shared-core)
      start_x 0
      heading "the program and Xvfb together on processor 0, nothing else"
      taskset -c 0 "$ZORVAN" run gfx
      ;;
    covered)
      start_x ""
      for binary in "$ZORVAN" ${BEFORE:-}; do
        heading "vertical lines undisturbed ($binary)"
        "$binary" run vlines
        heading "vertical lines, all but a strip of the test window covered from 0.5 s on ($binary)"
        "$binary" run vlines &
        run=$!
        sleep 0.5
        xmessage -geometry 1024x748+0+0 "covering all but a strip" &
        cover=$!
        wait "$run" || true
        kill "$cover" 2>/dev/null || true
      done
      ;;
    window)
      start_x ""
      "$ZORVAN" >/dev/null 2>&1 &
      app=$!
      PIDS+=($app)
      win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zorvan Benchmark')
      win=${win%%$'\n'*}
      eval "$(xdotool getwindowgeometry --shell "$win")"
      # The tab sheet's client area starts at 12,32; the drawing boxes lie at 248,96 + 24 k in it.
      for k in 0 1 2 3 4 5; do
        xdotool mousemove --sync $((X + 12 + 248 + 8)) $((Y + 32 + 96 + 24 * k + 8)) click 1
      done
      busy_loop 0
      busy_loop 1
      heading "the window's run of the processor tests beside two busy loops"
      xdotool mousemove --sync $((X + 12 + 245 + 95)) $((Y + 32 + 264 + 12)) click 1
      # Four tests of ten seconds, and some slack for the busy machine.
      sleep 50
      xwd -silent -id "$win" >window.xwd
      xwd_to_png window.xwd window-two-loops.png
      rm -f window.xwd
      echo "the window after the run: $PWD/window-two-loops.png"
      ;;
    *)
      echo "unknown case '$c'" >&2
      exit 2
      ;;
  esac
  cleanup
done
