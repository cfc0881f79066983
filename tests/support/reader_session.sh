#!/usr/bin/env bash
# Runs one test program where a screen reader would listen: on an X display of
# its own (Xvfb, on a display number it chooses itself, so that tests run in
# parallel never meet) with the session's accessibility bus up, and with Qt's
# accessibility bridge switched on. Offscreen, Qt sends no accessibility event.
#
#   reader_session.sh <test program> [arguments]
#
# Needs a session bus (the test command runs every test inside one); without
# one it starts its own.
set -euo pipefail

if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
  exec dbus-run-session -- "$0" "$@"
fi

scratch=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$scratch"' EXIT

# Xvfb writes its display number once it takes connections.
for _ in $(seq 600); do
  if [[ -s $scratch/display ]] && [[ $(tail -c1 "$scratch/display" | od -An -c | tr -d ' ') == '\n' ]]; then
    break
  fi
  if ! kill -0 "$xvfb" 2>/dev/null; then
    cat "$scratch/xvfb.log" >&2
    echo "reader_session.sh: Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.05
done
display=$(head -n1 "$scratch/display")
if [[ -z $display ]]; then
  echo "reader_session.sh: Xvfb gave no display" >&2
  exit 1
fi
export DISPLAY=":$display"

# Asking for the accessibility bus's address starts it (and its registry);
# Qt's bridge only connects to a bus that is there when the program starts.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null

export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset WAYLAND_DISPLAY
"$@"
