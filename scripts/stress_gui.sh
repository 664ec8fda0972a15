#!/usr/bin/env bash
# Runs all window tests N times in a row (default 20) the way the test command
# does (one process per test, on one private X server), while busy loops keep
# every core busy, and prints how many rounds passed. Exits non-zero on any failure.
# Usage: scripts/stress_gui.sh [ROUNDS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-20}
build=${2:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target gui_tests >/dev/null

load=()
for _ in $(seq "$(nproc)"); do
  yes >/dev/null &
  load+=($!)
done
trap 'kill "${load[@]}" 2>/dev/null || true' EXIT
echo "== $rounds rounds of the window tests beside ${#load[@]} busy loops"

rounds_loop() {
  local passed=0 start=$SECONDS
  for i in $(seq "$ROUNDS"); do
    if (cd "$BUILD" && ctest -L gui -j2 --timeout 300 --output-on-failure >"round-$i.log" 2>&1); then
      passed=$((passed + 1))
      echo "round $i: passed ($(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$BUILD/round-$i.log"))"
    else
      echo "round $i: FAILED, see $BUILD/round-$i.log"
      grep -E '\(Failed\)|\(Timeout\)|\*\*\*' "$BUILD/round-$i.log" || true
    fi
  done
  echo "$passed of $ROUNDS rounds passed in $((SECONDS - start)) s"
  [[ $passed -eq $ROUNDS ]]
}
export -f rounds_loop
ROUNDS=$rounds BUILD=$build scripts/with_xserver.sh bash -euo pipefail -c rounds_loop
