#!/usr/bin/env bash
# Starts a private Xvfb display, runs the given command on it with SDL's X11 driver, and stops the
# server again. Exits 77 (reported as skipped) when Xvfb is not installed or does not start.
set -u

if ! command -v Xvfb > /dev/null 2>&1; then
  echo "Xvfb is not installed: skipped"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The server picks a free display number itself and writes it to the file. It keeps going when its
# last client leaves: a reset then would refuse the next test's connection while it lasts.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$work/display" 2> "$work/xvfb.log" &
server=$!
stop_server() {
  kill "$server" 2> /dev/null
  wait "$server" 2> /dev/null
  rm -rf "$work"
}
trap stop_server EXIT

# It may be slow to start on a loaded machine: up to 30 s.
for _ in $(seq 1 300); do
  [ -s "$work/display" ] && break
  kill -0 "$server" 2> /dev/null || break
  sleep 0.1
done
display=$(head -n 1 "$work/display" 2> /dev/null)
if [ -z "$display" ]; then
  echo "Xvfb did not write its display number within 30 s: skipped"
  cat "$work/xvfb.log"
  exit 77
fi

DISPLAY=":$display" SDL_VIDEODRIVER=x11 XVFB_WINDOW_CHECK=1 "$@"
