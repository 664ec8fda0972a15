#!/usr/bin/env bash
# Runs a command on a private X server of its own, whatever DISPLAY says: a
# developer's desktop and its window manager must not decide a test's outcome.
# -noreset keeps the server up between test processes (a client connecting
# while the server resets after its last client left is refused), and
# -displayfd lets the server pick a free display number without races.
# Usage: scripts/with_xserver.sh COMMAND [ARGS...]
set -euo pipefail

screen=${ZORVAN_XSCREEN:-1024x768x24}
fifo_dir=$(mktemp -d)
trap 'rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/fd"

# Local clients of any user may connect (the permission tests run as nobody);
# nothing listens on TCP.
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$screen" 3>"$fifo_dir/fd" >"$fifo_dir/log" 2>&1 &
xpid=$!
stop_server() {
  kill "$xpid" 2>/dev/null || true
  wait "$xpid" 2>/dev/null || true
  rm -rf "$fifo_dir"
}
trap stop_server EXIT

display=""
if ! read -r -t 30 display <"$fifo_dir/fd" || [[ -z "$display" ]]; then
  echo "with_xserver: Xvfb did not start:" >&2
  cat "$fifo_dir/log" >&2
  exit 1
fi
export DISPLAY=":$display"
unset XAUTHORITY
"$@"
