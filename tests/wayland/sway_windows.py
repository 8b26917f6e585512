#!/usr/bin/env python3
"""Lists the windows of `swaymsg -t get_tree` (read from standard input), one line each:
pid, shell, x, y, width, height, focused, visible, app_id, title, separated by tabs."""
import json
import sys


def windows(node):
    if node.get("pid") is not None:
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from windows(child)


for window in windows(json.load(sys.stdin)):
    rect = window["rect"]
    fields = [window["pid"], window.get("shell") or "", rect["x"], rect["y"], rect["width"],
              rect["height"], int(bool(window.get("focused"))), int(bool(window.get("visible"))),
              window.get("app_id") or "", (window.get("name") or "").replace("\t", " ")]
    print("\t".join(str(field) for field in fields))
