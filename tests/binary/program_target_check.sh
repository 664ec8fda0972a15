#!/usr/bin/env bash
# The program's own build target brings the English catalogue, so that a copy built with
# `cmake --build build --target zorvan` (as scripts/run.sh builds it) speaks English under an
# English locale: a fresh build folder is configured, and make is asked what `--target zorvan`
# would do, without doing it.
# Usage: program_target_check.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake -S "$source_dir" -B "$tmp/build" -G "Unix Makefiles" -DZORVAN_TESTS=OFF >"$tmp/configure.log" 2>&1 ||
  fail "configure: $(tail -5 "$tmp/configure.log")"
# A dry run stops where it would link the libraries it did not build; the targets the program
# depends on come before that.
cmake --build "$tmp/build" --target zorvan -- -n >"$tmp/plan.txt" 2>&1
grep -q "msgfmt .*-o $tmp/build/locale/en/LC_MESSAGES/zorvan.mo .*po/en.po" "$tmp/plan.txt" ||
  fail "--target zorvan does not make the catalogue: $(grep -c . "$tmp/plan.txt") lines of plan, none with msgfmt"
[[ ! -e $tmp/build/locale ]] || fail "the dry run made the catalogue"
echo "ok"
