#!/bin/sh
# Builds the module and settings reader fuzzers with clang's libFuzzer and runs each.
# Usage: scripts/fuzz.sh [seconds per target, default 30]
set -eu
seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_OUT:-$root/build-fuzz}
mkdir -p "$out"
cxx=${CXX_FUZZ:-clang++}
flags="-std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$root"
core="$root/db/moduly.cpp $root/db/text_reader.cpp $root/db/module_file.cpp $root/db/settings_file.cpp $root/db/safe_save.cpp"

status=0
for target in module_reader settings_reader; do
    echo "== $target: building"
    $cxx $flags "$root/fuzz/${target}_fuzz.cpp" $core -o "$out/${target}_fuzz"
    corpus="$out/${target}_corpus"
    mkdir -p "$corpus"
    echo "== $target: running for $seconds s"
    if ! "$out/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix="$out/${target}-" "$corpus" "$root/fuzz/seeds/$target"; then
        echo "== $target: FAILED, see $out/${target}-*"
        status=1
    fi
done
exit $status
