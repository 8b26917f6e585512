#!/usr/bin/env bash
# Runs a command as a native Wayland client of a compositor of its own: Debian's sway, headless,
# started as an unprivileged user (it refuses to run as root), with no X server and a private
# session bus that starts nothing by itself. The command gets an absolute WAYLAND_DISPLAY, its own
# XDG_RUNTIME_DIR, SWAYSOCK for swaymsg, and no DISPLAY. A keyboard is held on the seat for the
# whole run, so that windows have one from the start and keys typed later reach them. A SIGTERM
# or SIGINT ends the command's whole process group and the compositor too.
set -u
for tool in sway swaymsg grim wtype setpriv dbus-run-session python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "with_sway.sh: $tool is not installed (tools/install-deps --tests installs it)" >&2
        exit 1
    fi
done
user=65534  # nobody
base=$(mktemp -d)
chmod 755 "$base"
compositor_dir="$base/compositor"  # sway's XDG_RUNTIME_DIR, its user's alone
client_dir="$base/client"          # the command's
mkdir -m 700 "$compositor_dir" "$client_dir"
mkdir -m 755 "$base/home"
chown "$user:$user" "$compositor_dir" "$base/home"
cat >"$base/sway.conf" <<'CONF'
output HEADLESS-1 resolution 1280x800
xwayland disable
# A window that asks with a valid activation token gets the focus, as a desktop gives it.
focus_on_window_activation focus
# Each window as it asks to be, not tiled over the whole output.
for_window [title=".*"] floating enable
CONF
cat >"$base/bus.conf" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF

sway_pid=""
keyboard_pid=""
child=""
cleanup() {
    [ -n "$child" ] && kill -TERM -- "-$child" 2>/dev/null
    [ -n "$keyboard_pid" ] && kill "$keyboard_pid" 2>/dev/null
    if [ -n "$sway_pid" ]; then
        kill "$sway_pid" 2>/dev/null
        wait "$sway_pid" 2>/dev/null
    fi
    rm -rf "$base"
}
trap 'cleanup; exit 143' TERM INT HUP

setpriv --reuid="$user" --regid="$user" --clear-groups \
    env -i PATH="$PATH" HOME="$base/home" XDG_RUNTIME_DIR="$compositor_dir" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$base/sway.conf" >"$base/sway.log" 2>&1 &
sway_pid=$!
socket=""
ipc=""
for _ in $(seq 1 200); do
    socket=$(find "$compositor_dir" -maxdepth 1 -type s -name 'wayland-*' | head -n 1)
    ipc=$(find "$compositor_dir" -maxdepth 1 -type s -name 'sway-ipc.*' | head -n 1)
    if [ -n "$socket" ] && [ -n "$ipc" ] && swaymsg -s "$ipc" -t get_version >/dev/null 2>&1; then
        break
    fi
    kill -0 "$sway_pid" 2>/dev/null || break
    sleep 0.05
done
if [ -z "$socket" ] || [ -z "$ipc" ] || ! kill -0 "$sway_pid" 2>/dev/null; then
    echo "with_sway.sh: sway did not start:" >&2
    cat "$base/sway.log" >&2
    cleanup
    exit 1
fi

export WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$client_dir" SWAYSOCK="$ipc"
export NO_AT_BRIDGE=1
unset DISPLAY
# A virtual keyboard that stays: one typed with and gone at once would come and go with its keys.
wtype -s 2147483647 &
keyboard_pid=$!
for _ in $(seq 1 200); do
    swaymsg -t get_inputs 2>/dev/null | grep -q '"type": "keyboard"' && break
    sleep 0.05
done
# In a process group of its own, so that everything it started can be ended with it.
setsid dbus-run-session --config-file="$base/bus.conf" -- "$@" &
child=$!
wait "$child"
status=$?
child=""
cleanup
exit $status
