#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the logic once
# more under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets for
# a few seconds, then all tests; window tests need an X display, so without one
# they run under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
jobs=$(nproc)

xrun() {
  if [[ -n "${DISPLAY:-}" ]]; then "$@"; else xvfb-run -a -s "-screen 0 1024x768x24" "$@"; fi
}

echo "== Logic under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVAN_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs" --target unit_tests
build-sanitize/unit_tests --gtest_brief=1

if [[ -x scripts/fuzz.sh ]]; then
  echo "== Fuzzing the module and settings readers"
  mkdir -p build-fuzz
  if scripts/fuzz.sh "${FUZZ_SECONDS:-10}" > build-fuzz/fuzz.log 2>&1; then
    grep -E '^(== |Done )' build-fuzz/fuzz.log
  else
    tail -n 40 build-fuzz/fuzz.log
    exit 1
  fi
fi

echo "== All tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
cd build
xrun ctest --output-on-failure -j"$jobs"
