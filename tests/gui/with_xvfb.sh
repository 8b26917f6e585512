#!/usr/bin/env bash
# Runs a command on a private Xvfb display and a private session bus, with a Japanese font, then
# takes both down. A SIGTERM or SIGINT ends the command's whole process group and the display too.
set -u
displayfd=$(mktemp)
Xvfb -displayfd 1 -screen 0 "${WBTIMER_TEST_SCREEN:-1280x1024x24}" -nolisten tcp >"$displayfd" 2>/dev/null &
xvfb=$!
child=""
cleanup() {
    [ -n "$child" ] && kill -TERM -- "-$child" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
}
trap 'cleanup; exit 143' TERM INT HUP
for _ in $(seq 1 200); do
    [ -s "$displayfd" ] && break
    sleep 0.05
done
display=$(head -n 1 "$displayfd")
rm -f "$displayfd"
if [ -z "$display" ]; then
    echo "Xvfb did not start" >&2
    kill "$xvfb" 2>/dev/null
    exit 1
fi
export DISPLAY=":$display"
# No accessibility bus unless a test reads the windows through it (NO_AT_BRIDGE=0).
export NO_AT_BRIDGE="${NO_AT_BRIDGE:-1}" GDK_BACKEND=x11
unset WAYLAND_DISPLAY
# In a process group of its own, so that everything it started can be ended with it.
setsid dbus-run-session -- "$@" &
child=$!
wait "$child"
status=$?
child=""
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $status
