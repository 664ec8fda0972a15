#!/usr/bin/env bash
# How long `zorvan report` takes for many modules: writes N module files (100 by default)
# into a temporary folder, runs the built zorvan over all of them in each format ten times,
# and prints the median and the slowest wall time of each in milliseconds, with the size of
# what was written. The files and the pages are removed afterwards.
#
#   perf/report_speed.sh [BUILD_DIR] [N]    (default build; zorvan is built there if missing)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build}
N=${2:-100}
[[ $BUILD = /* ]] || BUILD="$ROOT/$BUILD"
if [[ ! -x "$BUILD/zorvan" ]]; then
  cmake -S "$ROOT" -B "$BUILD" >/dev/null
  cmake --build "$BUILD" -j"$(nproc)" --target zorvan >/dev/null
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

for ((k = 1; k <= N; k++)); do
  printf '%s\r\n' "Stroj $k" $'Jm\xe9no P\xf8\xedjmen\xed' "stroj$k@example.cz" "Procesor $k" "Karta $k" "$((k * 64)) MB" \
    "Debian GNU/Linux 12" $((20000 + k * 13)) $((50000 + k * 7)) $((190000000 + k * 1001)) $((200000000 + k * 999)) \
    $((2000000 + k * 77)) $((1100000 + k * 55)) $((6000000 + k * 33)) $((1500000 + k * 11)) $((190000 + k * 5)) \
    $((590000 + k * 3)) >"$dir/m$k.zvn"
done

echo "| format | median | slowest | output |"
echo "|---|---|---|---|"
for format in html text csv json; do
  times=()
  for ((run = 0; run < 10; run++)); do
    start=$(date +%s%N)
    "$BUILD/zorvan" report -r --format "$format" "$dir"/m*.zvn >"$dir/out"
    times+=($(( ($(date +%s%N) - start) / 1000 )))
  done
  sorted=($(printf '%s\n' "${times[@]}" | sort -n))
  printf '| %s, %d modules, -r | %d.%03d ms | %d.%03d ms | %d kB |\n' "$format" "$N" \
    $((sorted[4] / 1000)) $((sorted[4] % 1000)) $((sorted[9] / 1000)) $((sorted[9] % 1000)) \
    $(( $(stat -c %s "$dir/out") / 1024 ))
done
