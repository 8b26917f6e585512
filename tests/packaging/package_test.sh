#!/usr/bin/env bash
# Builds the Debian package, checks that apt could install it here, unpacks it into a folder of
# the test's own (an install into /usr would wait on, or fail for, whatever else holds dpkg's
# lock, and would change the machine), runs the menu entry's command from there in a fresh home
# folder on the test's X display, and checks that the window opens and the user's folder holds a
# complete config.ini.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/wbtimer_*_amd64.deb | head -n 1)
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in
    *"fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic"*) ;;
    *) echo "FAIL: the package does not depend on a Japanese font: $depends"; exit 1 ;;
esac
# Loaded with dlopen, so no linker finds them: named by hand.
case "$depends" in
    *libsqlite3-0*) ;;
    *) echo "FAIL: the package does not depend on SQLite: $depends"; exit 1 ;;
esac
case "$depends" in
    *libsdl2-mixer-2.0-0*) ;;
    *) echo "FAIL: the package does not depend on SDL2_mixer: $depends"; exit 1 ;;
esac
# What apt would do, without doing it: every dependency can be had.
apt-get install -s -qq --no-install-recommends "$deb" >/dev/null ||
    { echo "FAIL: apt could not install $deb"; exit 1; }
# Its description tells what the timer does now, not only what it did first.
description=$(dpkg-deb -f "$deb" Description)
for feature in cycle notification panel history statistics task hooks "pause for a while" \
    "working hours"; do
    case "$description" in
        *"$feature"*) ;;
        *) echo "FAIL: the package's description says nothing of the $feature"; exit 1 ;;
    esac
done

root=$(mktemp -d)
home=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$home" "$root"
}
trap cleanup EXIT
dpkg-deb -x "$deb" "$root"
# Shipped stripped: the debugging symbols are many times the program's size.
file -L "$root/usr/lib/wbtimer/wbtimer" | grep -q ", stripped" ||
    { echo "FAIL: the program is not stripped: $(file -L "$root/usr/lib/wbtimer/wbtimer")"; exit 1; }
size=$(stat -c %s "$root/usr/lib/wbtimer/wbtimer")
[ "$size" -lt 5000000 ] || { echo "FAIL: the program is $size bytes"; exit 1; }

desktop="$root/usr/share/applications/org.wbtimer.timer.desktop"
name=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$desktop")
# The entry names the command on PATH, which the package puts in /usr/bin.
command="$root/usr/bin/$name"
[ -x "$command" ] || { echo "FAIL: the menu entry's command $name is not in /usr/bin"; exit 1; }
grep -q "^License: MIT" "$root/usr/share/doc/wbtimer/copyright" ||
    { echo "FAIL: no MIT licence in /usr/share/doc/wbtimer/copyright"; exit 1; }
metainfo="$root/usr/share/metainfo/org.wbtimer.timer.metainfo.xml"
grep -q "<project_license>MIT</project_license>" "$metainfo" ||
    { echo "FAIL: the metainfo does not say MIT"; exit 1; }
appstreamcli validate --no-net "$metainfo" >/dev/null
desktop-file-validate "$desktop"

env -u XDG_DATA_HOME HOME="$home" "$command" &
pid=$!
timeout 10 xdotool search --sync --onlyvisible --classname wbtimer >/dev/null ||
    { echo "FAIL: no window was mapped"; exit 1; }

folder="$home/.local/share/wbtimer"
for key in btn1_time btn2_time btn3_time end_type sound short_alt short_ctrl short_shift \
    short_windows end_message max current; do
    grep -q "^$key = " "$folder/config.ini" || { echo "FAIL: config.ini lacks $key"; exit 1; }
done
# The example hooks as the package installs them, root's and not to be changed by others: a
# hook linked to one is run.
for hook in pause-media do-not-disturb lock-screen append-csv; do
    mode=$(stat -c %a "$root/usr/share/wbtimer/hook-examples/$hook")
    [ "$mode" = 755 ] || { echo "FAIL: the example $hook has the mode $mode"; exit 1; }
done
for item in img/pause.png sound/sound1.wav help.html help.en.html hook-examples/append-csv; do
    [ -e "$folder/$item" ] || { echo "FAIL: $item is missing from the user's folder"; exit 1; }
done
kill -0 "$pid" || { echo "FAIL: the program ended"; exit 1; }

# The menu entry's actions reach the running timer through the launcher (each a command line
# that begins with the command on PATH).
action() { sed -n "/^\[Desktop Action $1\]/,/^\[/s/^Exec=//p" "$desktop" | sed "s|^$name|$command|"; }
for id in start-1 start-2 start-3 next toggle; do
    [ -n "$(action $id)" ] || { echo "FAIL: the menu entry has no action $id"; exit 1; }
done
env -u XDG_DATA_HOME HOME="$home" $(action start-2)
status=""
for _ in $(seq 1 50); do
    # The first line: the state and the time (the second names the next period).
    status=$(env -u XDG_DATA_HOME HOME="$home" "$command" --status | head -n 1) || true
    case "$status" in "running 05:00" | "running 04:5"*) break ;; esac
    sleep 0.1
done
case "$status" in "running 05:00" | "running 04:5"*) ;; *) echo "FAIL: start-2 gave '$status'"; exit 1 ;; esac
env -u XDG_DATA_HOME HOME="$home" $(action toggle)
status=$(env -u XDG_DATA_HOME HOME="$home" "$command" --status)
case "$status" in "paused "*) ;; *) echo "FAIL: toggle gave '$status'"; exit 1 ;; esac
case "$status" in *$'\n'"next work") ;; *) echo "FAIL: no next period in '$status'"; exit 1 ;; esac
# The history beside config.ini, opened by the statistics window and read through the launcher
# as the user would.
env -u XDG_DATA_HOME HOME="$home" "$command" --stats
runs=""
for _ in $(seq 1 50); do
    runs=$(env -u XDG_DATA_HOME HOME="$home" "$command" --export runs 2>/dev/null) && break
    sleep 0.1
done
case "$runs" in "start,end,minutes,preset"*) ;; *) echo "FAIL: --export runs gave '$runs'"; exit 1 ;; esac
# The English catalogue where the package put it, found by the installed program: far from the
# build tree, whose catalogue it must not need.
[ -f "$root/usr/share/locale/en/LC_MESSAGES/wbtimer.mo" ] ||
    { echo "FAIL: no English catalogue in /usr/share/locale"; exit 1; }
# The whole text read, then its first line: a reader that stops early would end the program with
# SIGPIPE once the text is longer than one buffer.
usage=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=en_US.UTF-8 HOME="$home" "$command" --help)
usage=${usage%%$'\n'*}
case "$usage" in "Usage: wbtimer"*) ;; *) echo "FAIL: English --help began '$usage'"; exit 1 ;; esac
usage=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C HOME="$home" "$command" --help)
usage=${usage%%$'\n'*}
case "$usage" in "使い方 / Usage"*) ;; *) echo "FAIL: --help in C began '$usage'"; exit 1 ;; esac
echo "package installed, menu entry opened the timer in $folder"
