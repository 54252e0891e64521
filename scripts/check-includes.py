#!/usr/bin/env python3
"""Fails on an include between source folders that points up or sideways.

Usage: check-includes.py [SOURCE_ROOT]   (default: the src/ folder beside this script)

Folders depend downwards only. Each folder may include itself and the folders below it:
    platform <- shared <- model <- settings <- inspection <- operations <- export <- app
The export code reads the filter and result operations (the Excel export asks the post-inspection
filter), so export sits just above operations. The export library, merrowbind, builds on the
platform layers alone, and the platform layers know nothing above them. A folder's subfolders
(app/shell, export/dialogs, platform/fs, ...) count as that folder.

Within the model the rooms depend downwards too, in this order:
    values <- digests <- attributes <- access <- kinds <- mail <- objects <- exportfields <- tree <- results
and so do the windowed program's:
    boxes <- documents <- dialogs <- views <- commands <- frontend <- facade <- shell
A room not named here may include the floor's rooms freely.
"""
import os
import re
import sys

ORDER = ["platform", "shared", "model", "settings", "inspection", "operations", "export", "app"]
ALLOWED = {folder: set(ORDER[: i + 1]) for i, folder in enumerate(ORDER)}
ALLOWED["merrowbind"] = {"platform", "merrowbind"}
ROOMS = {
    "model": ["values", "digests", "attributes", "access", "kinds", "mail", "objects", "exportfields", "tree",
              "results"],
    "app": ["boxes", "documents", "dialogs", "views", "commands", "frontend", "facade", "shell"],
}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/(?:([A-Za-z0-9_]+)/)?')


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
            relative = os.path.relpath(path, root)
            if target in ALLOWED and target not in ALLOWED[folder]:
                yield f"{relative}:{number}: {folder}/ must not include {target}/: {line.strip()}"
            elif target == folder and room_above(folder, relative, match.group(2)):
                yield (f"{relative}:{number}: the {relative.split(os.sep)[1]} room must not include the higher "
                       f"{match.group(2)} room: {line.strip()}")


def room_above(folder, relative, target_room):
    """Whether an include from the file's room reaches a room higher in its floor's order."""
    order = ROOMS.get(folder)
    parts = relative.split(os.sep)
    if order is None or target_room not in order or len(parts) < 3 or parts[1] not in order:
        return False
    return order.index(target_room) > order.index(parts[1])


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
