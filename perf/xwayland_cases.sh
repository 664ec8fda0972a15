#!/usr/bin/env bash
# The drawing tests under a Wayland compositor with Xwayland (scripts/with_weston.sh): idle;
# zorvan pinned to processor 0 while Xwayland and a busy loop share processor 1; and a test
# window that a native Wayland window covers from 2 s into the test (weston-fullscreen over the
# whole screen, weston-simple-shm over a 250x250 corner), alternating with uncovered runs of the
# same test, to see whether Xwayland draws a covered window at another rate. Prints what each
# run printed for its test. Run it on an idle machine.
#
#   perf/xwayland_cases.sh [BUILD_DIR] [PAIRS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
pairs=${2:-3}
zorvan=$(realpath "$build/zorvan")
[[ $(nproc) -ge 2 ]] || { echo "needs two processors" >&2; exit 1; }

run_cases() {
  local out busy keeper coverer
  # Xwayland ends with its last client: one stays connected, so every run meets the same server.
  xprop -root -spy >/dev/null 2>&1 &
  keeper=$!
  for _ in $(seq 100); do pgrep -x Xwayland >/dev/null && break; sleep 0.1; done
  test_line() { grep -E "^($1) " <<<"$2" | sed 's/  */ /g'; }
  echo "== idle"
  for _ in 1 2; do test_line rectangles "$("$zorvan" run rectangles --retries 0 2>/dev/null || true)"; done

  echo "== zorvan on processor 0; Xwayland and a busy loop on processor 1"
  taskset -a -p -c 1 "$(pgrep -x Xwayland | head -n1)" >/dev/null
  taskset -c 1 sh -c 'while :; do :; done' &
  busy=$!
  for _ in 1 2; do test_line rectangles "$(taskset -c 0 "$zorvan" run rectangles --retries 0 2>/dev/null || true)"; done
  kill "$busy"
  wait "$busy" 2>/dev/null || true
  taskset -a -p -c 0-"$(($(nproc) - 1))" "$(pgrep -x Xwayland | head -n1)" >/dev/null

  for cover in "weston-fullscreen" "weston-simple-shm"; do
    for test in vlines rectangles; do
      echo "== $test, uncovered and covered by $cover from 2 s into the test, alternately"
      for _ in $(seq "$pairs"); do
        out=$("$zorvan" run "$test" --retries 0 2>/dev/null || true)
        echo "uncovered: $(test_line "$test" "$out")"
        # The run samples the load, probes and opens its window first: the test starts about 1 s in.
        ( sleep 3; $cover >/dev/null 2>&1 & cpid=$!; sleep 10; kill $cpid ) &
        coverer=$!
        out=$("$zorvan" run "$test" --retries 0 2>/dev/null || true)
        wait "$coverer"
        echo "covered:   $(test_line "$test" "$out")"
      done
    done
  done
  kill "$keeper"
}
export -f run_cases
export zorvan pairs
scripts/with_weston.sh bash -c run_cases
