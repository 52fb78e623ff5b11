#!/usr/bin/env bash
# Runs a command with an X server of its own: a fresh Xvfb on a display number
# the server picks itself, so tests that use the clipboard, the keyboard focus
# or the mouse never meet another test's windows, however many run at once.
#
#   with-display.sh [--window-manager | --stand-in-window-manager program] command [arguments...]
#
# With --window-manager, openbox runs on the display too, so windows get a
# frame and are placed by a window manager as on a desktop; the command then
# sees SZO_WINDOW_MANAGER=openbox in its environment. With
# --stand-in-window-manager (or its older name --silent-window-manager), the
# program given (one of the tests' stand-ins in tests/windowmanager) runs
# instead; the command then sees SZO_STAND_IN_WINDOW_MANAGER=1.
set -euo pipefail

with_window_manager=0
silent_window_manager=""
if [ "${1:-}" = "--window-manager" ]; then
    with_window_manager=1
    shift
elif [ "${1:-}" = "--stand-in-window-manager" ] || [ "${1:-}" = "--silent-window-manager" ]; then
    silent_window_manager="$2"
    shift 2
fi

source "$(dirname "$0")/steps.sh"

display_pipe="$(mktemp -u /tmp/szo-display-XXXXXX)"
# Ends every process started here that still runs (the display server and
# each window manager started, a retry's included), newest first, so the
# window managers end before their server; whatever failed, and without
# stopping at one that has ended by itself meanwhile.
cleanup()
{
    set +e
    rm -f "$display_pipe"
    local process
    for process in $(jobs -pr | tac); do
        kill "$process" 2>/dev/null
    done
    wait 2>/dev/null
}
trap cleanup EXIT
mkfifo "$display_pipe"

# shellcheck disable=SC2086 # the options are separate words
Xvfb -displayfd 3 $SZO_DISPLAY_SERVER_OPTIONS -nolisten tcp 3>"$display_pipe" >/dev/null 2>&1 &
read -r -t 20 number <"$display_pipe" || { echo "with-display: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"

if [ "$with_window_manager" -eq 1 ]; then
    # A window manager announces itself on the root window once it manages
    # windows; a window made before that would never be framed. On a busy
    # machine openbox may fail to open the display just made and end: it is
    # started again then. The bound only stops a broken set-up.
    starts=0
    for _ in $(seq 1 1200); do
        if [ -z "${window_manager:-}" ] || ! kill -0 "$window_manager" 2>/dev/null; then
            [ "$starts" -lt 5 ] || break
            starts=$((starts + 1))
            openbox --sm-disable >/dev/null 2>&1 &
            window_manager=$!
        fi
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
            break
        fi
        sleep 0.05
    done
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
        echo "with-display: openbox did not start" >&2
        exit 1
    fi
    export SZO_WINDOW_MANAGER=openbox
fi

if [ -n "$silent_window_manager" ]; then
    "$silent_window_manager" &
    window_manager=$!
    for _ in $(seq 1 1200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        kill -0 "$window_manager" 2>/dev/null || break
        sleep 0.05
    done
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
        echo "with-display: the stand-in window manager did not start" >&2
        exit 1
    fi
    export SZO_STAND_IN_WINDOW_MANAGER=1
fi

status=0
"$@" || status=$?
exit "$status"
