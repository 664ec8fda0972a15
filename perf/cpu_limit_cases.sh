#!/usr/bin/env bash
# A limit on the program's processor time: `zorvan run addition` in a cgroup of its own with a
# quota of 80 % of one processor (v1 cpu.cfs_quota_us, or v2 cpu.max where only v2 is mounted),
# then in the same cgroup without a quota. The first must not count and name the limit; the
# second must count below 1 % on a quiet machine. Needs root; the cgroup is removed afterwards.
#
#   perf/cpu_limit_cases.sh [ZORVAN]     (default build/zorvan)
set -euo pipefail
ZORVAN=$(realpath "${1:-build/zorvan}")
name=zorvan-limit-$$
# The file system type follows the "-" that ends the optional fields of a mountinfo line.
mounted() { awk -v type="$1" -v opt="$2" '{ for (i = 7; $i != "-"; i++); if ($(i + 1) == type && $NF ~ opt) { print $5; exit } }' /proc/self/mountinfo; }
v1=$(mounted cgroup '(^|,)cpu(,|$)')
v2=$(mounted cgroup2 '')
if [[ -n "$v1" ]]; then
  cg=$v1/$name
  mkdir "$cg"
  period=$(cat "$cg/cpu.cfs_period_us")
  limit() { if [[ $1 == max ]]; then echo -1; else echo $((period * $1 / 100)); fi >"$cg/cpu.cfs_quota_us"; }
  throttled() { awk '/^throttled_time/ { print int($2 / 1000000) }' "$cg/cpu.stat"; }
  tasks=$cg/tasks
elif [[ -n "$v2" ]]; then
  cg=$v2/$name
  grep -qw cpu "$v2/cgroup.subtree_control" || echo +cpu >"$v2/cgroup.subtree_control"
  mkdir "$cg"
  period=100000
  limit() { if [[ $1 == max ]]; then echo "max $period"; else echo "$((period * $1 / 100)) $period"; fi >"$cg/cpu.max"; }
  throttled() { awk '/^throttled_usec/ { print int($2 / 1000) }' "$cg/cpu.stat"; }
  tasks=$cg/cgroup.procs
else
  echo "cpu_limit_cases: no cgroup with the cpu controller is mounted" >&2
  exit 1
fi
trap 'rmdir "$cg"' EXIT

for quota in 80 max; do
  limit "$quota"
  before=$(throttled)
  echo "== quota: $quota ($cg), load $(cut -d' ' -f1-3 /proc/loadavg)"
  # A test that does not count exits 3, which must not end the cases here.
  status=0
  bash -c 'echo $$ >"$1"; exec "$2" run addition' _ "$tasks" "$ZORVAN" || status=$?
  echo "exit status: $status"
  echo "throttled during the run: $(($(throttled) - before)) ms"
done
