#!/usr/bin/env bash
# The Xvfb launcher, stopped as CTest stops a test that runs too long: nothing it started may
# outlive it, neither the display nor the command nor what the command started.
set -u
launcher="$(dirname "$0")/with_xvfb.sh"
marker="wbtimer-launcher-test-$$"
pids=$(mktemp)
trap 'rm -f "$pids"' EXIT
"$launcher" bash -c "echo \$\$ >>'$pids'; sleep 300 & echo \$! >>'$pids'; exec -a $marker sleep 300" &
launcher_pid=$!
for _ in $(seq 1 100); do
    [ "$(wc -l <"$pids")" -ge 2 ] && break
    sleep 0.1
done
xvfb_pid=$(pgrep -P "$launcher_pid" -x Xvfb)
[ -n "$xvfb_pid" ] || { echo "FAIL: no Xvfb under the launcher"; exit 1; }
kill -TERM "$launcher_pid"
wait "$launcher_pid"
alive() { # a process that still runs; a zombie has ended
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]
}
for pid in $xvfb_pid $(cat "$pids"); do
    for _ in $(seq 1 50); do alive "$pid" || break; sleep 0.1; done
    if alive "$pid"; then
        echo "FAIL: process $pid ($(ps -o comm= -p "$pid")) outlived the launcher"
        exit 1
    fi
done
echo "the launcher took everything down"
