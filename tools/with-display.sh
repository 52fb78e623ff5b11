#!/usr/bin/env bash
# Runs a command with an X server of its own: a fresh Xvfb on a display number
# the server picks itself, so tests that use the clipboard, the keyboard focus
# or the mouse never meet another test's windows, however many run at once.
set -euo pipefail

display_pipe="$(mktemp -u /tmp/szo-display-XXXXXX)"
mkfifo "$display_pipe"
trap 'rm -f "$display_pipe"; [ -n "${server:-}" ] && kill "$server" 2>/dev/null; wait 2>/dev/null || true' EXIT

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$display_pipe" >/dev/null 2>&1 &
server=$!
read -r -t 20 number <"$display_pipe" || { echo "with-display: Xvfb did not start" >&2; exit 1; }

status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
