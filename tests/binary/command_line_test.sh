#!/usr/bin/env bash
# The built zorvan from outside: --help and --version with no display, the one-line message
# for a window without one, and a real ten-second `zorvan run addition` through a pipe.
set -uo pipefail
zorvan=$1
fail() { echo "FAIL: $*"; exit 1; }

env -u DISPLAY "$zorvan" --version | grep -Eqx 'zorvan [0-9]+(\.[0-9]+)+' || fail "--version"
env -u DISPLAY "$zorvan" --help | grep -q '^Usage: zorvan' || fail "--help"
env -u DISPLAY "$zorvan" --no-such-option 2>/dev/null; [[ $? == 2 ]] || fail "an unknown option exits with 2"
msg=$(env -u DISPLAY "$zorvan" 2>&1); status=$?
[[ $status != 0 && $msg == *DISPLAY* && $(wc -l <<<"$msg") == 1 ]] || fail "no display: status $status, '$msg'"

out=$("$zorvan" run addition | cat); status=$?
echo "$out"
[[ $status == 0 ]] || fail "zorvan run addition exited with $status"
# A busy machine (CI runs beside other jobs) may take more than 5 % of the test's time: then
# no rate, but the share that was taken.
grep -Eq '^addition +.* ([1-9][0-9]* +[0-9]+\.[0-9] %|n/a +[0-9]+\.[0-9] %  not counted: other programs took [0-9]+\.[0-9] % of its time, more than 5 %)$' <<<"$out" ||
  fail "neither a positive rate nor a discard naming its figure for addition"
[[ $out != *$'\r'* && $out != *$'\e'* ]] || fail "piped output carries terminal controls"
echo "ok"
