#!/usr/bin/env bash
# Runs a command with an X server of its own: a fresh Xvfb on a display number
# the server picks itself, so tests that use the clipboard, the keyboard focus
# or the mouse never meet another test's windows, however many run at once.
#
#   with-display.sh [--window-manager[=NAME] | --stand-in-window-manager program] command [arguments...]
#
# With --window-manager, openbox runs on the display too, so windows get a
# frame and are placed by a window manager as on a desktop; the command then
# sees SZO_WINDOW_MANAGER=openbox in its environment. With
# --window-manager=NAME, the window manager NAME runs instead (openbox, icewm
# or fluxbox, each with its own settings as a fresh user has them, kept in a
# folder of this run's own), and SZO_WINDOW_MANAGER=NAME. With
# --stand-in-window-manager (or its older name --silent-window-manager), the
# program given (one of the tests' stand-ins in tests/windowmanager) runs
# instead; the command then sees SZO_STAND_IN_WINDOW_MANAGER=1.
#
# When the command ends (or this script is ended by a signal), every process
# it left behind is ended too, however far it got from the command (a program
# a killed test had started, and what that program started), then the window
# manager and the display server.
set -euo pipefail

with_window_manager=0
window_manager_name=openbox
silent_window_manager=""
if [ "${1:-}" = "--window-manager" ]; then
    with_window_manager=1
    shift
elif [ $# -gt 0 ] && [ "$1" != "${1#--window-manager=}" ]; then
    with_window_manager=1
    window_manager_name="${1#--window-manager=}"
    case "$window_manager_name" in
        openbox | icewm | fluxbox) ;;
        *) echo "with-display: unknown window manager $window_manager_name" >&2; exit 2 ;;
    esac
    shift
elif [ "${1:-}" = "--stand-in-window-manager" ] || [ "${1:-}" = "--silent-window-manager" ]; then
    silent_window_manager="$2"
    shift 2
fi

source "$(dirname "$0")/steps.sh"

display_pipe="$(mktemp -u /tmp/szo-display-XXXXXX)"
# The window manager's home and settings, never the user's.
window_manager_home="$(mktemp -d /tmp/szo-window-manager-XXXXXX)"
# Everything the command starts carries this mark in its environment, through
# any number of forks and whoever adopts it when its parent ends first. Its
# name is this run's own, so that a run inside the command keeps it too.
run_mark="SZO_WITH_DISPLAY_RUN_$$_$(basename "$display_pipe" | tr -c 'A-Za-z0-9\n' _)=1"

# The processes that carry the mark.
marked_processes()
{
    grep -l -s -z -x -F "$run_mark" /proc/[0-9]*/environ 2>/dev/null | cut -d / -f 3
}

# Ends every process the command left behind (a program a test started and
# could not end, because the test process died or was killed, and what that
# program started), then every process started here that still runs (the
# display server and each window manager started, a retry's included),
# newest first, so the window managers end before their server; whatever
# failed, and without stopping at one that has ended by itself meanwhile.
cleanup()
{
    set +e
    rm -f "$display_pipe"
    local process left
    for _ in $(seq 1 50); do
        left="$(marked_processes)"
        [ -n "$left" ] || break
        # shellcheck disable=SC2086 # one number a word
        kill -KILL $left 2>/dev/null
        sleep 0.1
    done
    # Each ends before the next is asked to, within a bound: a window
    # manager whose display server is gone meanwhile may never end (fluxbox).
    for process in $(jobs -pr | tac); do
        kill "$process" 2>/dev/null
        for _ in $(seq 1 50); do
            kill -0 "$process" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$process" 2>/dev/null
    done
    wait 2>/dev/null
    rm -rf "$window_manager_home"
}
trap cleanup EXIT
# A signal that ends this script ends the command's processes too.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
mkfifo "$display_pipe"

# shellcheck disable=SC2086 # the options are separate words
Xvfb -displayfd 3 $SZO_DISPLAY_SERVER_OPTIONS -nolisten tcp 3>"$display_pipe" >/dev/null 2>&1 &
read -r -t 20 number <"$display_pipe" || { echo "with-display: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"

# Starts the window manager asked for in the background. fluxbox is given a
# settings file, so that it writes none into the home folder, and leaves the
# screen's background alone: setting one, it would show a message window
# when it finds no program for it.
start_window_manager()
{
    case "$window_manager_name" in
        openbox) openbox --sm-disable >/dev/null 2>&1 & ;;
        icewm) HOME="$window_manager_home" ICEWM_PRIVCFG="$window_manager_home" icewm >/dev/null 2>&1 & ;;
        fluxbox)
            printf 'session.styleOverlay: %s/overlay\n' "$window_manager_home" >"$window_manager_home/init"
            printf 'background: none\n' >"$window_manager_home/overlay"
            HOME="$window_manager_home" fluxbox -rc "$window_manager_home/init" >/dev/null 2>&1 &
            ;;
    esac
}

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
            start_window_manager
            window_manager=$!
        fi
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
            break
        fi
        sleep 0.05
    done
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
        echo "with-display: $window_manager_name did not start" >&2
        exit 1
    fi
    export SZO_WINDOW_MANAGER="$window_manager_name"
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

# In the background, so that a signal to this script is handled at once
# rather than once the command has ended; with this script's standard input.
status=0
env "$run_mark" "$@" <&0 &
command_process=$!
wait "$command_process" || status=$?
exit "$status"
