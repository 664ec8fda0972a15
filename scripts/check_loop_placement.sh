#!/usr/bin/env bash
# Reads the disassembly of the shipped binary and fails when the timed code is placed where its
# speed would depend on the link. For each timed function (bench/timed_tests.def):
#  - the function starts on a 64-byte boundary, so every offset in it is the compiler's alone;
#  - every loop (a backward jump and its target) starts on a 64-byte boundary, so a loop of up to
#    64 bytes lies within one block. Two layouts count as the start of a loop too: a jump back
#    into the middle of a loop that began earlier (a second way round the same loop), and an
#    entry block that runs straight, without a branch, into an aligned loop within 64 bytes
#    (the block that starts a row or sweep before the loop of its steps).
# A backward jump that can never come round to itself again (a rare block placed after the
# loop that jumps back to the function's end) is no loop and is not checked.
# A timed function that is not a function of its own (inlined into its caller, or missing)
# fails as well, since its loops could then lie anywhere.
# Usage: scripts/check_loop_placement.sh BINARY
set -euo pipefail
binary=${1:?usage: check_loop_placement.sh BINARY}

source "$(dirname "$0")/timed_functions.sh"
# Read by awk from the environment, where backslashes stay as they are.
TIMED_NAMES=$(timed_function_names) TIMED_PATTERNS=$(timed_function_patterns)
export TIMED_NAMES TIMED_PATTERNS

objdump -d --no-show-raw-insn -C "$binary" | awk '
function hex(s,   v, i) {
  v = 0
  s = tolower(s)
  for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
  return v
}
# The instruction index at address a, or 0.
function index_of(a,   k) {
  for (k = 1; k <= count; k++) if (at[k] == a) return k
  return 0
}
function is_head(a,   k) {
  for (k = 1; k <= count; k++) if ((k in target) && target[k] == a && target[k] <= at[k]) return 1
  return 0
}
# Whether the jump at index k is reached again from its target: then it closes a loop.
function comes_round(k,   ti, queue, head, tail, seen_at, i, nxt) {
  ti = index_of(target[k])
  if (!ti) return 0
  delete seen_at
  head = 1; tail = 0
  queue[++tail] = ti; seen_at[ti] = 1
  while (head <= tail) {
    i = queue[head++]
    if (i == k) return 1
    # Where the instruction at i may go on: its jump target, and the next one unless it is an
    # unconditional jump or a return.
    if ((i in target) && (nxt = index_of(target[i])) && !(nxt in seen_at)) { seen_at[nxt] = 1; queue[++tail] = nxt }
    if (ins[i] ~ /^(jmp|ret|ud2)/ || i == count) continue
    if (!((i + 1) in seen_at)) { seen_at[i + 1] = 1; queue[++tail] = i + 1 }
  }
  return 0
}
function check(   k, m, t, e, j, size, how, straight) {
  if (current == "") return
  functions++
  if (at[1] % 64 != 0) { printf "MISPLACED %s: starts %d bytes into its 64-byte block\n", current, at[1] % 64; bad++ }
  for (k = 1; k <= count; k++) {
    if (!(k in target) || target[k] > at[k] || target[k] < at[1] || !comes_round(k)) continue
    t = target[k]; e = (k < count ? at[k + 1] : at[k] + 2); size = e - t
    loops++
    how = ""
    if (t % 64 == 0) how = "ok"
    # A jump back into a loop that began before t and ends before this jump.
    for (m = 1; m <= count && how == ""; m++)
      if ((m in target) && target[m] < t && t <= at[m] && at[m] < at[k] && target[m] % 64 == 0 && comes_round(m)) how = "ok (a second way round the loop at " sprintf("%x", target[m]) ")"
    # An entry block that runs straight into an aligned loop head within 64 bytes.
    if (how == "") {
      j = index_of(t); straight = 1
      while (j && j <= count && at[j] < t + 64 && !(at[j] % 64 == 0 && is_head(at[j]))) {
        if (ins[j] ~ /^(j|call|ret)/) { straight = 0; break }
        j++
      }
      if (straight && j && j <= count && at[j] < t + 64 && at[j] <= at[k]) how = "ok (runs straight into the loop at " sprintf("%x", at[j]) ")"
    }
    if (how == "") { how = "MISPLACED"; bad++ }
    printf "%-9s %s: loop at %x, %d bytes, starts %d bytes into its 64-byte block\n", (how == "MISPLACED" ? how : "ok"), current, t, size, t % 64
    if (how != "ok" && how != "MISPLACED") printf "            %s\n", how
  }
}
BEGIN {
  n = split(ENVIRON["TIMED_NAMES"], want, "\n")
  split(ENVIRON["TIMED_PATTERNS"], pats, "\n")
  for (i = 1; i <= n; i++) pats[i] = "^" pats[i] "$"
}
/^[0-9a-f]+ <.*>:$/ {
  check()
  current = ""; count = 0; delete at; delete target; delete ins
  name = $0; sub(/^[0-9a-f]+ </, "", name); sub(/>:$/, "", name)
  for (i = 1; i <= n; i++)
    if (!(i in taken) && name ~ pats[i] && !(name in seen)) { current = name; taken[i] = 1; seen[name] = 1; break }
  next
}
current != "" && /^ +[0-9a-f]+:\t/ {
  addr = $1; sub(/:$/, "", addr)
  at[++count] = hex(addr)
  insn = $0; sub(/^ +[0-9a-f]+:\t/, "", insn)
  ins[count] = insn
  split(insn, f, /[ \t]+/)
  if (f[1] ~ /^j/ && f[2] ~ /^[0-9a-f]+$/) target[count] = hex(f[2])
}
END {
  check()
  for (i = 1; i <= n; i++) if (!(i in taken)) { printf "MISSING   %s: not a function of its own\n", want[i]; bad++ }
  printf "%d loops in %d of %d timed functions: %d problems\n", loops, functions, n, bad + 0
  exit bad > 0
}'
