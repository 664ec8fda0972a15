#!/usr/bin/env bash
# The drawing tests as users start them on a desktop with a window manager (scripts/with_xserver.sh
# --window-manager starts one): the window tests of the suite "Desktop", then a real
# `zorvan run hlines`. The test window must come wholly on screen and stay so; a discard for any
# other reason is allowed, since the machine may be busy or its speed may wander. The run starts
# without waiting for quiet, so that a busy machine runs the test too.
# Usage: tests/binary/desktop_check.sh GUI_TESTS ZORVAN
set -uo pipefail
gui_tests=$1
zorvan=$2
fail() { echo "FAIL: $*"; exit 1; }
# The program's own Czech texts whatever the caller's locale.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
# The run keeps its record here, never in the home of whoever runs the tests.
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
export XDG_STATE_HOME=$state

"$gui_tests" --gtest_filter='Desktop.*' --gtest_brief=1 || fail "the window tests of the suite Desktop"
out=$("$zorvan" run hlines --no-wait --format csv); status=$?
echo "$out"
[[ $status == 0 || $status == 3 ]] || fail "zorvan run hlines exited with $status"
row=$(grep ',hlines,' <<<"$out") || fail "no row for hlines"
[[ $row != *"test window"* ]] || fail "the test window was not wholly on screen: $row"
[[ $row == *,counted,* || $row == *",not counted,"?* ]] || fail "hlines neither counted nor discarded with a reason: $row"
