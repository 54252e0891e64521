#!/usr/bin/env python3
"""Fails on an include between source folders that points up or sideways.

Usage: check-includes.py [SOURCE_ROOT]   (default: the src/ folder beside this script)

Folders depend downwards only. Each folder may include itself and the folders below it:
    platform <- shared <- model <- settings <- inspection <- operations <- export <- app
The export code reads the filter and result operations (the Excel export asks the post-inspection
filter), so export sits just above operations. The export library, merrowbind, builds on the
platform layers alone, and the platform layers know nothing above them. A folder's subfolders
(app/shell, export/dialogs, platform/fs, ...) count as that folder.
"""
import os
import re
import sys

ORDER = ["platform", "shared", "model", "settings", "inspection", "operations", "export", "app"]
ALLOWED = {folder: set(ORDER[: i + 1]) for i, folder in enumerate(ORDER)}
ALLOWED["merrowbind"] = {"platform", "merrowbind"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/')


def violations(root):
    for folder in sorted(ALLOWED):
        top = os.path.join(root, folder)
        for directory, _, files in sorted(os.walk(top)):
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield from check_file(os.path.join(directory, name), folder, root)


def check_file(path, folder, root):
    with open(path, encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if target in ALLOWED and target not in ALLOWED[folder]:
                relative = os.path.relpath(path, root)
                yield f"{relative}:{number}: {folder}/ must not include {target}/: {line.strip()}"


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    if not os.path.isdir(root):
        print(f"check-includes: no source folder {root}", file=sys.stderr)
        return 2
    found = list(violations(root))
    for problem in found:
        print(problem, file=sys.stderr)
    if found:
        print(f"check-includes: {len(found)} include(s) against the folder order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
