#!/usr/bin/env python3
"""Checks that the generators and the tree agree: runs every generator of tools/
on a copy of the checkout's tools/ and resources/ and fails (exit 1, the files
named) when what they write differs from what is committed.

    python3 tools/check_generated.py

Edit a generator and run it again rather than editing what it wrote; this is
the check that says when one of the two was forgotten.
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
# In an order where each reads only what the ones before it wrote: the shops'
# texts take the goods' names from the other text tables.
GENERATORS = ["gen_story_scenes.py", "gen_scenes.py", "gen_home_screens.py", "gen_bonus_screens.py",
              "gen_action_content.py", "gen_older_templates.py", "gen_shop_screens.py"]


def differences(ours, theirs, rel=""):
    """The files under the two folders that differ, or stand in only one of them."""
    cmp = filecmp.dircmp(ours, theirs, ignore=["__pycache__"])
    for name in cmp.left_only:
        yield os.path.join(rel, name) + " (only in the tree)"
    for name in cmp.right_only:
        yield os.path.join(rel, name) + " (written, not in the tree)"
    for name in cmp.common_files:
        if not filecmp.cmp(os.path.join(ours, name), os.path.join(theirs, name), shallow=False):
            yield os.path.join(rel, name)
    for name in cmp.common_dirs:
        yield from differences(os.path.join(ours, name), os.path.join(theirs, name), os.path.join(rel, name))


def main():
    with tempfile.TemporaryDirectory() as copy:
        for folder in ("tools", "resources"):
            shutil.copytree(os.path.join(ROOT, folder), os.path.join(copy, folder),
                            ignore=shutil.ignore_patterns("__pycache__"))
        for generator in GENERATORS:
            run = subprocess.run([sys.executable, os.path.join(copy, "tools", generator)], cwd=copy,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if run.returncode != 0:
                print(f"{generator} failed:\n{run.stderr}")
                print("0 passed, 1 failed")
                return 1
        found = sorted(differences(os.path.join(ROOT, "resources"), os.path.join(copy, "resources"), "resources"))
    for name in found:
        print(f"{name}: the generators write it otherwise")
    if found:
        print("run the generators (docs/content.md) and commit what they write")
    print(f"{0 if found else 1} passed, {1 if found else 0} failed")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
