#!/usr/bin/env bash
# Prints the instructions of the timed functions (bench/timed_tests.def) of a built zorvan,
# sorted by name, without addresses, displacements of data and alignment padding, so that two builds can be compared with diff: the timed loops must not
# change when code around them does.
#
#   perf/timed_code.sh build/zorvan > before.txt; ...; perf/timed_code.sh build/zorvan | diff before.txt -
set -euo pipefail
binary=${1:-build/zorvan}
source "$(dirname "$0")/../scripts/timed_functions.sh"
# Read by awk from the environment, where backslashes stay as they are.
TIMED_PATTERNS=$(timed_function_patterns)
export TIMED_PATTERNS
objdump -d --no-show-raw-insn -C "$binary" |
  awk '
    BEGIN {
      n = split(ENVIRON["TIMED_PATTERNS"], pats, "\n")
      for (i = 1; i <= n; i++) pats[i] = "^[0-9a-f]+ <" pats[i] ">:$"
    }
    /^[0-9a-f]+ <.*>:$/ {
      keep = 0
      for (i = 1; i <= n; i++) if ($0 ~ pats[i]) keep = 1
      if (keep) { sub(/^[0-9a-f]+ /, ""); print ""; print }
      next
    }
    keep && NF == 0 { keep = 0; next }
    keep {
      sub(/^ *[0-9a-f]+:\t/, "")
      if ($0 ~ /^(nop|xchg +%ax,%ax|cs nopw|data16)/) next
      gsub(/[0-9a-f]+ </, "<")                      # jump and call targets keep their symbol only
      gsub(/-?0x[0-9a-f]+\(%rip\)/, "X(%rip)")       # data moves with the code around it
      gsub(/# [0-9a-f]+ </, "# <")
      gsub(/# <[^>]*\+0x[0-9a-f]+>$/, "# <constant>")  # named after whatever symbol lies before it
      print
    }' |
  # The linker may place the functions in another order.
  awk 'BEGIN { RS = ""; ORS = "\n\0" } { print }' | sort -z | tr '\0' '\n'
