#!/usr/bin/env bash
# The built zorvan from outside: --help and --version with no display, the one-line message
# for a window without one, the checks that come before any measuring, `report -` from the
# real standard input, an HTML page, and a real ten-second `zorvan run addition` with its
# stderr on a terminal (util-linux's script) and its stdout in a file.
set -uo pipefail
zorvan=$1
fail() { echo "FAIL: $*"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

env -u DISPLAY "$zorvan" --version | grep -Eqx 'zorvan [0-9]+(\.[0-9]+)+' || fail "--version"
env -u DISPLAY "$zorvan" --help | grep -q '^Usage: zorvan' || fail "--help"
env -u DISPLAY "$zorvan" --no-such-option 2>/dev/null; [[ $? == 2 ]] || fail "an unknown option exits with 2"
msg=$(env -u DISPLAY "$zorvan" 2>&1); status=$?
[[ $status != 0 && $msg == *DISPLAY* && $(wc -l <<<"$msg") == 1 ]] || fail "no display: status $status, '$msg'"

# A folder that is not there is named before the first test: nothing measured, nothing on stdout.
out=$("$zorvan" run --save-module "$tmp/missing/a.zvn" --nickname N --cpu c --gpu g --memory m --os o \
      2>"$tmp/err"); status=$?
[[ $status == 1 && -z $out && $(cat "$tmp/err") == "zorvan: $tmp/missing: No such file or directory" ]] ||
  fail "a missing save folder: status $status, stdout '$out', stderr '$(cat "$tmp/err")'"

printf '%s\r\n' Pepa '' '' 'Athlon 1200' 'GeForce2 MX' '256 MB' 'Windows XP' \
  1200 3400 150000000 90000000 60000 30000 2500000 90000 80000 20000 >"$tmp/a.zvn"
out=$("$zorvan" report --format csv - <"$tmp/a.zvn") || fail "report - exits with $?"
grep -q '^1\.[0-9.]*,,-,Pepa,.*,quicksort,.*,1200,' <<<"$out" || fail "report - did not read standard input: $out"
"$zorvan" report --format html "$tmp/a.zvn" - <"$tmp/a.zvn" >"$tmp/r.html" || fail "report --format html exits with $?"
[[ $(head -c 15 "$tmp/r.html") == '<!DOCTYPE html>' ]] || fail "the HTML report is no page"

script -qec "'$zorvan' run addition >'$tmp/run.txt'" /dev/null </dev/null >"$tmp/terminal.txt" 2>&1
status=$?
out=$(cat "$tmp/run.txt")
echo "$out"
# A busy machine (CI runs beside other jobs) may take more than 5 % of the test's time, slow
# the processor or never become quiet: then no rate, status 3, and the reason with its figure.
[[ $status == 0 || $status == 3 ]] || fail "zorvan run addition exited with $status"
grep -Eq '^addition +.* ([1-9][0-9]* +[0-9]+\.[0-9] %|n/a +([0-9]+\.[0-9] %  not counted: other programs took [0-9]+\.[0-9] % of its time, more than 5 %|[0-9]+\.[0-9] %  not counted: the processor ran [0-9]+\.[0-9] % slower: .*|-  not counted: other programs kept the machine busy; the test did not run))$' <<<"$out" ||
  fail "neither a positive rate nor a discard naming its reason for addition"
[[ $out != *$'\r'* && $out != *$'\e'* ]] || fail "stdout carries terminal controls"
grep -Eq 'addition (\[.*\] [0-9]* s left|: waiting for other programs)' "$tmp/terminal.txt" ||
  fail "no countdown on the terminal: $(cat -v "$tmp/terminal.txt")"

# Interrupted: the conventional status, JSON closed and marked, CSV of whole records.
for sig in INT TERM; do
  "$zorvan" run quicksort addition --format json >"$tmp/int.json" 2>"$tmp/int.err" &
  pid=$!
  sleep 2
  kill -s "$sig" "$pid"
  wait "$pid"; status=$?
  want=$([[ $sig == INT ]] && echo 130 || echo 143)
  [[ $status == "$want" ]] || fail "SIG$sig: status $status, not $want"
  [[ $(tail -n 2 "$tmp/int.json") == *'},"interrupted":true}'$'\n'']}' ]] || fail "SIG$sig: JSON not closed: $(cat "$tmp/int.json")"
  [[ $(cat "$tmp/int.err") == "zorvan: interrupted" ]] || fail "SIG$sig: stderr '$(cat "$tmp/int.err")'"
done
"$zorvan" run quicksort --format csv >"$tmp/int.csv" 2>/dev/null &
pid=$!
sleep 2
kill -INT "$pid"
wait "$pid"
[[ $(wc -l <"$tmp/int.csv") == 1 && $(tail -c 2 "$tmp/int.csv" | od -An -tx1 | tr -d ' \n') == 0d0a ]] ||
  fail "interrupted CSV: $(cat -v "$tmp/int.csv")"
echo "ok"
