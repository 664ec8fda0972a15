#!/usr/bin/env bash
# `zorvan run cpu` as the load on the machine comes and goes: undisturbed; beside a burst that
# keeps every processor busy 2 s out of every 12 s (an indexer, a browser tab waking up); and
# beside a busy loop per processor all the time. Prints each run's time, exit status and test
# lines. Run it on an otherwise idle machine.
#
#   perf/load_cases.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
zorvan=$(realpath "${1:-build}/zorvan")
runs=${2:-3}
cpus=$(nproc)
loops=()
stop_loops() {
  for p in "${loops[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  loops=()
}
trap stop_loops EXIT

run() {
  local start end status out
  start=$(date +%s.%N)
  status=0
  out=$("$zorvan" run cpu 2>/dev/null) || status=$?
  end=$(date +%s.%N)
  printf 'run: %.1f s, exit %d\n' "$(echo "$end - $start" | bc)" "$status"
  grep -E '^(quicksort|transposition|addition|multiplication) ' <<<"$out" | sed 's/  */ /g'
}

echo "== undisturbed"
run

echo "== every processor busy 2 s out of every 12 s"
(
  while :; do
    for _ in $(seq "$cpus"); do timeout 2 sh -c 'while :; do :; done' & done
    wait
    sleep 10
  done
) &
loops+=($!)
for _ in $(seq "$runs"); do run; done
stop_loops

echo "== a busy loop per processor all the time"
for _ in $(seq "$cpus"); do
  sh -c 'while :; do :; done' &
  loops+=($!)
done
run
stop_loops
