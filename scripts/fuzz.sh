#!/bin/sh
# Builds the module and settings reader fuzzers with clang's libFuzzer and runs each.
# Usage: scripts/fuzz.sh [seconds per target, default 30]
set -eu
seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_OUT:-$root/build-fuzz}
mkdir -p "$out"
cxx=${CXX_FUZZ:-clang++}

echo "== building the fuzz targets"
cmake -S "$root" -B "$out" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Release -DZORVAN_FUZZ=ON \
    -DZORVAN_TESTS=OFF >/dev/null
cmake --build "$out" --target fuzz_targets >/dev/null

status=0
for target in module_reader settings_reader; do
    corpus="$out/${target}_corpus"
    mkdir -p "$corpus"
    echo "== $target: running for $seconds s"
    if ! "$out/fuzz/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix="$out/${target}-" "$corpus" "$root/fuzz/seeds/$target"; then
        echo "== $target: FAILED, see $out/${target}-*"
        status=1
    fi
done
exit $status
