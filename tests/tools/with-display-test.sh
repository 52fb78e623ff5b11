#!/usr/bin/env bash
# Checks tools/with-display.sh: the display server and the window manager it
# starts end with it, whatever failed, so does every process the command left
# behind, and the server keeps what its clients left when the last of them
# leaves.
#
#   with-display-test.sh <path of with-display.sh>
set -uo pipefail
with_display="$1"
work="$(mktemp -d /tmp/szo-with-display-test-XXXXXX)"
trap 'rm -rf "$work"' EXIT
export SZO_TEST_NOTES="$work/server"
failures=0

fail()
{
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# Notes the display server that the process given (with-display.sh) started.
cat >"$work/note-server" <<'SCRIPT'
#!/usr/bin/env bash
for child in $(cat /proc/"$1"/task/*/children); do
    [ "$(cat /proc/$child/comm 2>/dev/null)" = Xvfb ] && echo "$child" >"$SZO_TEST_NOTES"
done
SCRIPT
# A window manager that cannot open the display and ends at once.
cat >"$work/failing-window-manager" <<SCRIPT
#!/usr/bin/env bash
"$work/note-server" "\$PPID"
exit 1
SCRIPT
# A command that fails.
cat >"$work/failing-command" <<SCRIPT
#!/usr/bin/env bash
"$work/note-server" "\$PPID"
exit 3
SCRIPT
# A command that starts a process which outlives its parent (as a program a
# test started does when the test is killed), then is killed itself.
cat >"$work/killed-command" <<SCRIPT
#!/usr/bin/env bash
( /bin/sleep 1000 & echo "\$!" >"$work/left-behind" )
kill -KILL "\$\$"
SCRIPT
chmod +x "$work/note-server" "$work/failing-window-manager" "$work/failing-command" "$work/killed-command"

# Runs with-display.sh with the arguments and checks its exit status and that
# no display server of its is left (one that is left is ended here).
check_ends_everything()
{
    local what="$1" expected_status="$2"
    shift 2
    rm -f "$SZO_TEST_NOTES"
    local status=0
    "$with_display" "$@" >/dev/null 2>&1 || status=$?
    if [ "$expected_status" = failure ] && [ "$status" -eq 0 ]; then
        fail "$what: with-display.sh succeeded"
    elif [ "$expected_status" != failure ] && [ "$status" -ne "$expected_status" ]; then
        fail "$what: with-display.sh ended with $status, not $expected_status"
    fi
    local server
    server="$(cat "$SZO_TEST_NOTES" 2>/dev/null)"
    if [ -z "$server" ]; then
        fail "$what: the display server was not found"
    elif [ "$(cat "/proc/$server/comm" 2>/dev/null)" = Xvfb ]; then
        fail "$what: the display server was left running"
        kill "$server"
    fi
}

check_ends_everything "a window manager that fails to start" failure \
    --stand-in-window-manager "$work/failing-window-manager" true
check_ends_everything "a command that fails" 3 "$work/failing-command"

# Whether the process has ended: gone, or a zombie nobody has reaped yet.
has_ended()
{
    local state
    state="$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d ' ' -f 1)"
    [ -z "$state" ] || [ "$state" = Z ] || [ "$state" = X ]
}

rm -f "$work/left-behind"
status=0
"$with_display" "$work/killed-command" >/dev/null 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "a killed command: with-display.sh succeeded"
left_behind="$(cat "$work/left-behind" 2>/dev/null)"
if [ -z "$left_behind" ]; then
    fail "a killed command: it never started its process"
elif ! has_ended "$left_behind"; then
    fail "a killed command: the process it left behind still runs"
    kill -KILL "$left_behind"
fi

# A reset would clear the root window's properties.
kept="$("$with_display" bash -c \
    'xprop -root -f SZO_TEST_MARK 8s -set SZO_TEST_MARK kept && xprop -root SZO_TEST_MARK' 2>&1)"
case "$kept" in
    *'"kept"'*) ;;
    *) fail "the display server reset when its last client left: $kept" ;;
esac

[ "$failures" -eq 0 ] && echo "with-display.sh ends what it started and keeps its display"
exit "$((failures > 0))"
