#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the logic once
# more under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets for
# a few seconds, then, on a private X server (never the desktop's), the tests that
# need an unprivileged user as nobody, and last all tests through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
# The tests read the program's own Czech texts; those of the English ones choose their locale.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
scripts/setup.sh --tests
jobs=$(nproc)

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

echo "== Building the program, the tests, the benchmarks and the fuzz targets' plain driver"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZORVAN_PERF=ON -DZORVAN_FUZZ=ON >/dev/null
cmake --build build -j"$jobs"

# The tests keep their files in TMPDIR and remove them: fails when a test left anything.
left_in_tmp() {
  local left
  left=$(ls -A "$1")
  [[ -z "$left" ]] && return 0
  echo "Tests left files in their TMPDIR:" $left >&2
  return 1
}

# Root reads and writes whatever the permission bits say, so these cases skip
# under root (ctest lists them as skipped) and run here as nobody instead, from a
# scratch folder nobody can enter. An empty run fails, so a renamed test is noticed.
run_unprivileged() {
  local scratch
  scratch=$(mktemp -d)
  chmod 755 "$scratch"
  cp build/unit_tests build/gui_tests "$scratch/"
  mkdir "$scratch/tmp"
  chown nobody:nogroup "$scratch/tmp"
  local status=0
  for t in unit_tests gui_tests; do
    local out
    out=$(cd "$scratch" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
          env HOME="$scratch" TMPDIR="$scratch/tmp" "$scratch/$t" --gtest_filter='*Unprivileged*' --gtest_brief=1 2>&1) \
      || status=1
    echo "$out"
    if ! grep -qE '\[  PASSED  \] [1-9]' <<<"$out" || grep -q '\[  SKIPPED \]' <<<"$out"; then
      echo "$t: the unprivileged tests did not all run and pass" >&2
      status=1
    fi
  done
  left_in_tmp "$scratch/tmp" || status=1
  rm -rf "$scratch"
  return $status
}

echo "== On a private X server"
run_all() {
  echo "== Tests that need an unprivileged user, as nobody"
  run_unprivileged
  echo "== All tests through CTest (the unprivileged ones are listed as skipped under root)"
  local tmp status=0
  tmp=$(mktemp -d)
  chmod 755 "$tmp"  # tests acting as other users reach their folders in it
  # Every test keeps this computer's record in a folder of its own: one that reached the
  # environment's record would leave it here, which the check after the tests finds.
  export XDG_STATE_HOME="$tmp/state"
  (cd build && TMPDIR="$tmp" ctest --output-on-failure -j"$(nproc)" --timeout 300) || status=1
  left_in_tmp "$tmp" || status=1
  rm -rf "$tmp"
  return $status
}
export -f run_all run_unprivileged left_in_tmp
scripts/with_xserver.sh bash -euo pipefail -c run_all
