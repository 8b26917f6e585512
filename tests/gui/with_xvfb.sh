#!/usr/bin/env bash
# Runs a command on a private Xvfb display with a Japanese font, then takes the display down.
set -u
displayfd=$(mktemp)
Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$displayfd" 2>/dev/null &
xvfb=$!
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
export NO_AT_BRIDGE=1 GDK_BACKEND=x11
unset WAYLAND_DISPLAY
"$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $status
