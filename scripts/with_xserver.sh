#!/usr/bin/env bash
# Runs a command on a private X server of its own, whatever DISPLAY says: a
# developer's desktop and its window manager must not decide a test's outcome.
# -noreset keeps the server up between test processes (a client connecting
# while the server resets after its last client left is refused), and
# -displayfd lets the server pick a free display number without races.
# With --window-manager, that window manager (openbox) runs on it as on a desktop, and the
# command starts once it has taken the screen.
# Usage: scripts/with_xserver.sh [--window-manager NAME] COMMAND [ARGS...]
set -euo pipefail

window_manager=""
if [[ ${1:-} == --window-manager ]]; then
  window_manager=$2
  shift 2
fi

screen=${ZORVAN_XSCREEN:-1024x768x24}
fifo_dir=$(mktemp -d)
trap 'rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/fd"

# Local clients of any user may connect (the permission tests run as nobody);
# nothing listens on TCP.
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$screen" 3>"$fifo_dir/fd" >"$fifo_dir/log" 2>&1 &
xpid=$!
wmpid=""
stop_server() {
  if [[ -n $wmpid ]]; then
    kill "$wmpid" 2>/dev/null || true
    wait "$wmpid" 2>/dev/null || true
  fi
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
if [[ -n $window_manager ]]; then
  case $window_manager in
    openbox) "$window_manager" --sm-disable >"$fifo_dir/wm.log" 2>&1 & ;;
    *) "$window_manager" >"$fifo_dir/wm.log" 2>&1 & ;;
  esac
  wmpid=$!
  # A window manager announces itself on the root window once it manages the screen.
  for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    if ! kill -0 "$wmpid" 2>/dev/null; then
      echo "with_xserver: $window_manager stopped:" >&2
      cat "$fifo_dir/wm.log" >&2
      exit 1
    fi
    sleep 0.1
  done
  if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "with_xserver: $window_manager did not take the screen in 30 s" >&2
    exit 1
  fi
fi
"$@"
