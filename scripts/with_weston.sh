#!/usr/bin/env bash
# Runs a command as an X client of Xwayland under a private, headless Weston: the
# compositor listens on the X display's socket and Xwayland, which it starts for
# the first X client, accepts the connections. Weston picks the first free
# display number and says it in its log; everything lives in a runtime folder of
# its own, removed afterwards with the compositor and its Xwayland.
# Usage: scripts/with_weston.sh COMMAND [ARGS...]
set -euo pipefail

runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=""
stop_compositor() {
  if [[ -n "$weston_pid" ]]; then
    kill "$weston_pid" 2>/dev/null || true
    # Weston ends its Xwayland and removes the display's lock and socket as it goes.
    for _ in $(seq 50); do kill -0 "$weston_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
  fi
  rm -rf "$runtime"
}
trap stop_compositor EXIT

XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --use-pixman --xwayland --idle-time=0 \
  --socket=wayland-zorvan --log="$runtime/log" >/dev/null 2>&1 &
weston_pid=$!

display=""
for _ in $(seq 300); do
  # The log appears once weston has set itself up.
  display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$runtime/log" 2>/dev/null | head -n1 || true)
  [[ -n "$display" ]] && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ -z "$display" ]]; then
  echo "with_weston: weston did not start Xwayland's display:" >&2
  cat "$runtime/log" >&2 2>/dev/null || true
  exit 1
fi
export DISPLAY="$display" XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-zorvan
unset XAUTHORITY
"$@"
