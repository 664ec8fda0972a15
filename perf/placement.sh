#!/usr/bin/env bash
# How much the processor tests' rates depend on things that have nothing to do with the
# machine: where the stack starts (the environment's size, address randomisation) and where
# the linker put the code (a build that differs only in a string). Prints Markdown tables.
#
#   perf/placement.sh launches [ZORVAN]   the four tests (`zorvan run cpu`) under environments
#                                         that differ only in one variable of 1, 2, 4, 8, 16 and
#                                         32 bytes, each with and without address randomisation
#   perf/placement.sh builds              builds the program twice from this tree, once with an
#                                         unrelated string changed, and runs each test three
#                                         times alternately with the two builds
#   perf/placement.sh reference [ZORVAN]  each test three times alternately with the program
#                                         and with perf/reference_cpu.c, the same workloads in
#                                         plain C with the same clock and the same rule
#
# ZORVAN defaults to build-perf/zorvan (configured and built if missing). Every rate comes from
# a full ten-second test; a test that the program did not count (another program took the
# processor) is shown as "-" with its interference. Run it on a quiet machine.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
MODE=${1:-launches}
ZORVAN=${2:-$ROOT/build-perf/zorvan}
TESTS=(quicksort transposition addition multiplication)

build() {  # build DIR [SOURCE_DIR]
  local dir=$1 src=${2:-$ROOT}
  cmake -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DZORVAN_TESTS=OFF -DZORVAN_PERF=ON >/dev/null
  cmake --build "$dir" -j"$(nproc)" --target zorvan reference_cpu >/dev/null
}

# Runs a command line of zorvan run (with whatever runs it, env or setarch, in front) and prints
# "test rate interference" lines from its text output; the rate is "-" when the test was not
# counted.
rates() {  # rates [env ...] ZORVAN run TEST...
  "$@" 2>/dev/null | awk '
    $1 ~ /^(quicksort|transposition|addition|multiplication)$/ {
      for (i = 3; i <= NF; i++) if ($i == "%") { rate = $(i - 2); load = $(i - 1); break }
      printf "%s %s %s\n", $1, (rate ~ /^[0-9]+$/ ? rate : "-"), load
    }'
}

# Reads "label test rate" lines and prints per test the launches' minimum, median, maximum and
# spread, (max - min) / median.
summary() {
  awk '
    $3 != "-" { n[$2]++; v[$2, n[$2]] = $3 }
    END {
      print "| test | launches | min | median | max | spread |"
      print "|---|---|---|---|---|---|"
      split("quicksort transposition addition multiplication", order, " ")
      for (k = 1; k <= 4; k++) {
        t = order[k]; c = n[t]
        if (!c) continue
        for (i = 1; i <= c; i++) a[i] = v[t, i]
        for (i = 1; i <= c; i++) for (j = i + 1; j <= c; j++) if (a[j] < a[i]) { x = a[i]; a[i] = a[j]; a[j] = x }
        med = (c % 2) ? a[(c + 1) / 2] : (a[c / 2] + a[c / 2 + 1]) / 2
        printf "| %s | %d | %d | %d | %d | %.1f %% |\n", t, c, a[1], med, a[c], 100 * (a[c] - a[1]) / med
      }
    }'
}

machine() {
  echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) processors;" \
    "load average at start $(cut -d' ' -f1-3 /proc/loadavg)"
  echo
}

case $MODE in
  launches)
    [[ -x $ZORVAN ]] || build "$(dirname "$ZORVAN")"
    machine
    echo "| randomisation | variable | quicksort | transposition | addition | multiplication |"
    echo "|---|---|---|---|---|---|"
    raw=$(mktemp)
    trap 'rm -f "$raw"' EXIT
    for aslr in on off; do
      for size in 1 2 4 8 16 32; do
        pad=$(printf '%*s' "$size" '' | tr ' ' x)
        if [[ $aslr == on ]]; then out=$(rates env ZORVAN_PAD="$pad" "$ZORVAN" run cpu)
        else out=$(rates env ZORVAN_PAD="$pad" setarch "$(uname -m)" -R "$ZORVAN" run cpu); fi
        row="| $aslr | $size B |"
        for t in "${TESTS[@]}"; do
          row+=" $(awk -v t="$t" '$1 == t { print ($2 == "-" ? "- (" $3 " %)" : $2) }' <<<"$out") |"
          awk -v t="$t" -v l="$aslr-$size" '$1 == t { print l, $1, $2 }' <<<"$out" >>"$raw"
        done
        echo "$row"
      done
    done
    echo
    summary <"$raw"
    ;;
  builds)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    build "$work/a"
    # The same tree with one string of the help text changed: code and data of unrelated
    # files move, the timed code does not change.
    mkdir -p "$work/src" && (cd "$ROOT" && git ls-files -z | xargs -0 cp --parents -t "$work/src")
    sed -i 's/tell the options of each command/tell the options of each command, with their defaults/' "$work/src/cli/cli.cpp"
    build "$work/b" "$work/src"
    machine
    echo "| test | build A | build B | B / A |"
    echo "|---|---|---|---|"
    for t in "${TESTS[@]}"; do
      for pair in 1 2 3; do
        if ((pair % 2)); then a=$(rates "$work/a/zorvan" run "$t"); b=$(rates "$work/b/zorvan" run "$t")
        else b=$(rates "$work/b/zorvan" run "$t"); a=$(rates "$work/a/zorvan" run "$t"); fi
        ra=$(awk '{print $2}' <<<"$a"); rb=$(awk '{print $2}' <<<"$b")
        ratio=$(awk -v a="$ra" -v b="$rb" 'BEGIN { if (a == "-" || b == "-") print "-"; else printf "%.3f", b / a }')
        echo "| $t | $ra | $rb | $ratio |"
      done
    done
    ;;
  reference)
    [[ -x $ZORVAN ]] || build "$(dirname "$ZORVAN")"
    reference=$(dirname "$ZORVAN")/perf/reference_cpu
    [[ -x $reference ]] || cmake --build "$(dirname "$ZORVAN")" --target reference_cpu >/dev/null
    machine
    echo "| test | zorvan | reference (C) | zorvan / reference |"
    echo "|---|---|---|---|"
    for t in "${TESTS[@]}"; do
      for pair in 1 2 3; do
        if ((pair % 2)); then z=$(rates "$ZORVAN" run "$t"); c=$("$reference" "$t")
        else c=$("$reference" "$t"); z=$(rates "$ZORVAN" run "$t"); fi
        rz=$(awk '{print $2}' <<<"$z"); rc=$(awk '{print $2}' <<<"$c")
        ratio=$(awk -v a="$rz" -v b="$rc" 'BEGIN { if (a == "-") print "-"; else printf "%.3f", a / b }')
        echo "| $t | $rz | $rc | $ratio |"
      done
    done
    ;;
  *) echo "usage: perf/placement.sh launches|builds|reference [ZORVAN]" >&2; exit 2 ;;
esac
