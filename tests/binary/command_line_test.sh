#!/usr/bin/env bash
# The built zorvan from outside: --help and --version with no display, the one-line message
# for a window without one, the checks that come before any measuring, `report -` from the
# real standard input (and empty), an HTML page, hostile texts through a spreadsheet reader
# (Python's csv), the labels and the page in Czech or English by the locale, a report of 100
# modules on an 80-column terminal, and a real ten-second
# `zorvan run addition` with its stderr on a terminal (util-linux's script) and its stdout in a file.
set -uo pipefail
zorvan=$1
fail() { echo "FAIL: $*"; exit 1; }
# The program's own Czech texts whatever the caller's locale; the cases of other languages set theirs.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Runs keep their record here, never in the home of whoever runs the tests.
export XDG_STATE_HOME="$tmp/state"

env -u DISPLAY "$zorvan" --version | grep -Eqx 'zorvan [0-9]+(\.[0-9]+)+' || fail "--version"
env -u DISPLAY "$zorvan" --help | grep -q '^Usage: zorvan' || fail "--help"
env -u DISPLAY "$zorvan" --no-such-option 2>/dev/null; [[ $? == 2 ]] || fail "an unknown option exits with 2"
msg=$(env -u DISPLAY "$zorvan" 2>&1); status=$?
[[ $status != 0 && $msg == *DISPLAY* && $(wc -l <<<"$msg") == 1 ]] || fail "no display: status $status, '$msg'"

# A folder that is not there is named before the first test: nothing measured, nothing on stdout.
out=$("$zorvan" run --save-module "$tmp/missing/a.zvn" --nickname N --cpu c --gpu g --memory m --os o \
      2>"$tmp/err"); status=$?
[[ $status == 1 && -z $out && $(cat "$tmp/err") == "zorvan: $tmp/missing/a.zvn: No such file or directory" ]] ||
  fail "a missing save folder: status $status, stdout '$out', stderr '$(cat "$tmp/err")'"

# Empty input is no module: a failed `ssh host cat` does not pass for one.
out=$("$zorvan" report - </dev/null 2>"$tmp/err"); status=$?
[[ $status == 1 && -z $out && $(cat "$tmp/err") == "zorvan: -: empty, not a module file" ]] ||
  fail "empty standard input: status $status, stdout '$out', stderr '$(cat "$tmp/err")'"

printf '%s\r\n' Pepa '' '' 'Athlon 1200' 'GeForce2 MX' '256 MB' 'Windows XP' \
  1200 3400 150000000 90000000 60000 30000 2500000 90000 80000 20000 >"$tmp/a.zvn"
out=$("$zorvan" report --format csv - <"$tmp/a.zvn") || fail "report - exits with $?"
grep -q '^1\.[0-9.]*,,-,Pepa,.*,quicksort,.*,1200,' <<<"$out" || fail "report - did not read standard input: $out"
"$zorvan" report --format html "$tmp/a.zvn" - <"$tmp/a.zvn" >"$tmp/r.html" || fail "report --format html exits with $?"
[[ $(head -c 15 "$tmp/r.html") == '<!DOCTYPE html>' ]] || fail "the HTML report is no page"

# The reader's language: Czech for cs and for C, English for any other locale, LANGUAGE first
# unless the locale is C. English changes the labels and the page's texts, no other byte.
"$zorvan" report --format csv "$tmp/a.zvn" >"$tmp/cs.csv" || fail "report --format csv exits with $?"
"$zorvan" report -r --format html "$tmp/a.zvn" "$tmp/a.zvn" >"$tmp/cs.html" ||
  fail "report -r --format html exits with $?"
nbsp=$(printf '\xc2\xa0')
cs_labels='Třídění pole - Quicksort,Transponování matice,Sčítání čísel,Násobení čísel,Obdélníky,Elipsy,Pixely,Horizontály,Vertikály,Rotace,processor score,graphics score'
en_labels='Array sort - Quicksort,Matrix transposition,Adding numbers,Multiplying numbers,Rectangles,Ellipses,Pixels,Horizontal lines,Vertical lines,Rotation,processor score,graphics score'
[[ $(tail -n +2 "$tmp/cs.csv" | cut -d, -f12 | paste -sd,) == "$cs_labels" ]] || fail "Czech labels: $(cat "$tmp/cs.csv")"
while read -r language environment; do
  env $environment "$zorvan" report --format csv "$tmp/a.zvn" >"$tmp/l.csv" 2>"$tmp/err" ||
    fail "$environment: report --format csv exits with $?"
  [[ ! -s $tmp/err ]] || fail "$environment: $(cat "$tmp/err")"
  env $environment "$zorvan" report -r --format html "$tmp/a.zvn" "$tmp/a.zvn" >"$tmp/l.html" ||
    fail "$environment: report --format html exits with $?"
  run=$(env -u DISPLAY $environment "$zorvan" run rectangles --format csv 2>/dev/null)
  row=$(grep ',rectangles,' <<<"$run")
  if [[ $language == cs ]]; then
    cmp -s "$tmp/cs.csv" "$tmp/l.csv" || fail "$environment: the CSV report is not the Czech one: $(cat "$tmp/l.csv")"
    cmp -s "$tmp/cs.html" "$tmp/l.html" || fail "$environment: the HTML report is not the Czech one"
    [[ $row == *,rectangles,Obdélníky,* ]] || fail "$environment: run labels rectangles '$row'"
  else
    [[ $(tail -n +2 "$tmp/l.csv" | cut -d, -f12 | paste -sd,) == "$en_labels" ]] ||
      fail "$environment: labels $(cat "$tmp/l.csv")"
    [[ $(cut -d, --complement -f12 "$tmp/l.csv") == $(cut -d, --complement -f12 "$tmp/cs.csv") ]] ||
      fail "$environment: English changed more than the labels: $(cat "$tmp/l.csv")"
    [[ $row == *,rectangles,Rectangles,*,skipped,* ]] || fail "$environment: run labels rectangles '$row'"
    [[ $(sed -n 2p "$tmp/l.html") == '<html lang="en">' ]] || fail "$environment: the page is not marked English"
    grep -q '<h2>Summary <small>(points and ranks)</small></h2>' "$tmp/l.html" || fail "$environment: the page is not English"
    grep -qF ">2860 (100.0$nbsp%)</div>" "$tmp/l.html" || fail "$environment: a percentage not in English"
  fi
done <<'CASES'
cs LANG=cs_CZ.UTF-8
cs LANG=C
cs LANG=POSIX
cs LANGUAGE=cs LANG=en_US.UTF-8
cs LANGUAGE=en LANG=C
cs LC_ALL=cs_CZ.UTF-8 LANG=en_US.UTF-8
en LANG=en_US.UTF-8
en LANG=de_DE.UTF-8
en LANGUAGE=en:cs LANG=cs_CZ.UTF-8
en LC_MESSAGES=en_GB.UTF-8 LANG=cs_CZ.UTF-8
CASES
[[ $(sed -n 2p "$tmp/cs.html") == '<html lang="cs">' ]] || fail "the Czech page is not marked Czech"
grep -qF ">2860 (100,0$nbsp%)</div>" "$tmp/cs.html" || fail "a percentage not in Czech"

# Hostile nicknames as a spreadsheet reader (Python's csv) gets them: texts guarded with an
# apostrophe, numbers as they were.
printf '%s\r\n' '=HYPERLINK("http://example.com/","x")' '+1+2' '@SUM(1)' '-5' 'GPU' '256 MB' 'OS' \
  -2147483648 3400 150000000 90000000 60000 30000 2500000 90000 80000 20000 >"$tmp/hostile.zvn"
"$zorvan" report --format csv "$tmp/hostile.zvn" >"$tmp/hostile.csv" || fail "report --format csv exits with $?"
python3 - "$tmp/hostile.csv" <<'PYTHON' || fail "the spreadsheet reader got formulas or changed numbers"
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], newline="", encoding="utf-8")))
first = rows[0]
expected = {"nickname": "'=HYPERLINK(\"http://example.com/\",\"x\")", "name": "'+1+2", "email": "'@SUM(1)", "cpu": "'-5",
            "gpu": "GPU", "test": "quicksort", "result": "-2147483648"}
wrong = {k: first[k] for k, v in expected.items() if first[k] != v}
if wrong or len(rows) != 12 or rows[1]["result"] != "3400":
    print("got", wrong, len(rows), rows[1]["result"])
    sys.exit(1)
PYTHON

# A hundred modules on an 80-column terminal (util-linux's script gives it one): no line wider.
for ((k = 0; k < 100; k++)); do
  printf '%s\r\n' "Stroj $k" 'Jan Novak' 'jan@example.cz' 'Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz' 'Mesa Intel(R) UHD Graphics 630' \
    '16384 MB' 'Debian GNU/Linux 12 (bookworm)' $((20000 + k)) 49726 194256797 209059139 2119717 1142240 6131759 \
    1563836 194852 -2147483648 >"$tmp/m$k.zvn"
done
script -qec "stty cols 80 rows 24; env -u COLUMNS '$zorvan' report -r '$tmp'/m*.zvn" /dev/null </dev/null >"$tmp/report.txt" 2>&1 ||
  fail "report of 100 modules on a terminal exits with $?"
widest=$(python3 -c 'import sys; print(max(len(l.rstrip("\r\n")) for l in open(sys.argv[1], encoding="utf-8")))' "$tmp/report.txt")
((widest <= 80)) || fail "a line of $widest characters on an 80-column terminal"
grep -q -- '-2147483648 (1\.00)' "$tmp/report.txt" || fail "the smallest number was cut: $(head -20 "$tmp/report.txt")"

# Without the wait for quiet, so that the countdown shows however busy the machine is.
script -qec "'$zorvan' run addition --no-wait >'$tmp/run.txt'" /dev/null </dev/null >"$tmp/terminal.txt" 2>&1
status=$?
out=$(cat "$tmp/run.txt")
echo "$out"
# A busy machine (CI runs beside other jobs) may take more than 5 % of the test's time, stop the
# program or change its speed during the test: then no rate, status 3, and the reason with its
# figure. A test that ran shows what it measured and its pace beneath.
[[ $status == 0 || $status == 3 ]] || fail "zorvan run addition exited with $status"
percent='[0-9]+\.[0-9] %'
reasons="other programs took $percent of its time, more than 5 %|the system limited this program's processor time: $percent, more than 5 %|another program shared this processor's core: $percent, more than 5 %|the program was stopped for $percent of its time, more than 1 %|its speed changed during the test: slowest quarter second at $percent of the fastest"
grep -Eq "^addition +.* ([1-9][0-9]* +[1-9][0-9]* +$percent +$percent( +\(min [0-9]+, max [0-9]+, 1 run; [0-9]+ tr(y|ies) not counted\))?|n/a +[1-9][0-9]* +$percent +$percent  not counted: ($reasons)|n/a +- +- +-  not counted: other programs kept the machine busy; the test did not run)\$" <<<"$out" ||
  fail "neither a positive rate nor a discard naming its reason for addition"
if ! grep -q 'the test did not run$' <<<"$out"; then
  grep -Eq "^ {16}((▁|▂|▃|▄|▅|▆|▇|█)+|[ .:=+*#-]+)\$" <<<"$(grep -A1 '^addition ' <<<"$out" | tail -n 1)" ||
    fail "no pace under addition"
fi
[[ $out != *$'\r'* && $out != *$'\e'* ]] || fail "stdout carries terminal controls"
grep -Eq '\[1/1\] addition \[[.#]*\] [0-9]+ s left, run about [0-9]+ (s|min)' "$tmp/terminal.txt" ||
  fail "no countdown on the terminal: $(cat -v "$tmp/terminal.txt")"

# This computer's record: the run above and one more, whatever counted, each with what it
# measured; an interrupted run below keeps nothing. The page draws addition where it measured.
"$zorvan" run addition --retries 0 >/dev/null 2>&1
"$zorvan" history --format json >"$tmp/history.json" 2>"$tmp/history.err" || fail "history exits with $?"
[[ ! -s $tmp/history.err ]] || fail "history: $(cat "$tmp/history.err")"
python3 - "$tmp/history.json" <<'PYTHON' || fail "history: $(cat "$tmp/history.json")"
import json, sys
runs = json.load(open(sys.argv[1]))["runs"]
assert len(runs) == 2, len(runs)
for run in runs:
    a = run["results"]["addition"]
    assert run["from"] == "command line" and run["kernel"], run
    assert (a["measured"] is None) == (a["steadiness"] is None), a
    assert (a["status"] == "counted") == (a["result"] is not None), a
PYTHON
"$zorvan" history --format html >"$tmp/history.html" || fail "history --format html exits with $?"
# A test that never got to run (a machine that stayed busy) measured nothing to draw.
if grep -q '"measured":[0-9]' "$tmp/history.json"; then
  grep -q '<section id="addition">' "$tmp/history.html" || fail "history --format html draws no addition"
fi
"$zorvan" history --forget </dev/null 2>/dev/null; [[ $? == 2 ]] || fail "--forget without a terminal and --yes"
"$zorvan" history --forget --yes 2>/dev/null || fail "history --forget --yes exits with $?"
[[ $("$zorvan" history --format csv | wc -l) == 1 ]] || fail "the record is not empty after --forget"

# Interrupted: the conventional status, JSON closed and marked, CSV of whole records.
for sig in INT TERM; do
  "$zorvan" run quicksort addition --format json >"$tmp/int.json" 2>"$tmp/int.err" &
  pid=$!
  sleep 2
  kill -s "$sig" "$pid"
  wait "$pid"; status=$?
  want=$([[ $sig == INT ]] && echo 130 || echo 143)
  [[ $status == "$want" ]] || fail "SIG$sig: status $status, not $want"
  [[ $(tail -n 2 "$tmp/int.json") == *'},"interrupted":true}'$'\n''],"machine_unsteady":'*'}' ]] ||
    fail "SIG$sig: JSON not closed: $(cat "$tmp/int.json")"
  [[ $(cat "$tmp/int.err") == "zorvan: interrupted" ]] || fail "SIG$sig: stderr '$(cat "$tmp/int.err")'"
done
# A signal that already waits as the program starts (blocked and pending across exec, as one that
# comes in its first milliseconds): the run ends before any test, with the empty document and 130.
early_signal() {
  python3 - "$zorvan" "$@" <<'PYTHON'
import os, signal, sys
signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGINT})
os.kill(os.getpid(), signal.SIGINT)
os.execv(sys.argv[1], sys.argv[1:])
PYTHON
}
early_signal run addition --format json >"$tmp/early.json" 2>"$tmp/early.err"
status=$?
[[ $status == 130 ]] || fail "SIGINT at the start: status $status, not 130"
[[ $(cat "$tmp/early.json") == '{"version":"'*'","command":"run","screen":null,"unit":"operations per second","score_unit":"points","modules":[],"interrupted":true}' ]] ||
  fail "SIGINT at the start: $(cat "$tmp/early.json")"
[[ $(cat "$tmp/early.err") == "zorvan: interrupted" ]] || fail "SIGINT at the start: stderr '$(cat "$tmp/early.err")'"
early_signal run addition --format csv >"$tmp/early.csv" 2>/dev/null
[[ $? == 130 && $(wc -l <"$tmp/early.csv") == 1 ]] || fail "SIGINT at the start, CSV: $(cat -v "$tmp/early.csv")"
# Any other command ends as any program does.
early_signal --version >/dev/null 2>&1
status=$?
[[ $status == 130 ]] || fail "SIGINT at the start of --version: status $status"
"$zorvan" run quicksort --format csv >"$tmp/int.csv" 2>/dev/null &
pid=$!
sleep 2
kill -INT "$pid"
wait "$pid"
[[ $(wc -l <"$tmp/int.csv") == 1 && $(tail -c 2 "$tmp/int.csv" | od -An -tx1 | tr -d ' \n') == 0d0a ]] ||
  fail "interrupted CSV: $(cat -v "$tmp/int.csv")"
echo "ok"
