#!/usr/bin/env python3
"""Fails on an include that runs against the order of the folders.

The game's folders stand in one order, written down in docs/architecture.md
(the block after the line "<!-- folder order -->", one folder a line, the
lowest first). A folder includes only itself and the folders below it; the
engine includes no game folder; the services' stand-ins include only
engine/base, engine/io, engine/net and each other, and nothing of the game
includes them (they are programs of their own). tests/, bench/, fuzz/ and
tools/ may include anything.

Usage: check-includes.py [checkout]   (default: the checkout this script is in)
Prints every include that runs up as "file:line: from -> to (include)" and
exits 1 when there is one.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/([^"]*)"')
MARKER = "<!-- folder order -->"
# What the services' stand-ins may include besides each other.
SERVICE_ENGINE = ("engine/base/", "engine/io/", "engine/net/")


def read_order(root):
    path = os.path.join(root, "docs", "architecture.md")
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    if MARKER not in lines:
        sys.exit(f"{path}: no line '{MARKER}' before the folder order")
    at = lines.index(MARKER) + 1
    if at >= len(lines) or not lines[at].startswith("```"):
        sys.exit(f"{path}: the folder order is a fenced block right after '{MARKER}'")
    order = []
    for line in lines[at + 1:]:
        if line.startswith("```"):
            return order
        name = line.strip()
        if name:
            order.append(name)
    sys.exit(f"{path}: the folder order's block is not closed")


def sources(root, folder):
    for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith((".h", ".hpp", ".cpp")):
                yield os.path.join(dirpath, name)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    order = read_order(root)
    if not order or order[0] != "engine":
        sys.exit("docs/architecture.md: the folder order starts with engine, the lowest")
    rank = {name: i for i, name in enumerate(order)}
    game = set(order) - {"engine"}
    found = []

    def report(path, line, src, dst, target):
        found.append(f"{os.path.relpath(path, root)}:{line}: {src} -> {dst} ({target})")

    for folder in order + ["services"]:
        for path in sources(root, folder):
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    m = INCLUDE.match(text)
                    if not m:
                        continue
                    dst, target = m.group(1), f"{m.group(1)}/{m.group(2)}"
                    if folder == "services":
                        if dst in rank and not target.startswith(SERVICE_ENGINE):
                            report(path, number, folder, dst, target)
                    elif dst == "services" or (folder == "engine" and dst in game):
                        report(path, number, folder, dst, target)
                    elif folder != "engine" and dst in rank and rank[dst] > rank[folder]:
                        report(path, number, folder, dst, target)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) run up the folder order of docs/architecture.md")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
