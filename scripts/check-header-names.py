#!/usr/bin/env python3
"""Fails when a header is not named after what it declares.

A reader looking for a type opens the header of that name; a header called
StatusWidgets.h that declares ORYNStatusPill sends them searching. So each header
`Name.h` must declare one of: a class, struct, union or enum `Name`, a type alias
`Name`, or a namespace `Name` (for a header of free functions or constants grouped
under one name).

Headers that broke the rule before it was checked are listed in
scripts/header-names-known.txt, one path a line relative to the source root; the
list only shrinks: a listed header that now follows the rule, or no longer
exists, fails the check too, so its line is removed with the fix.

Usage: check-header-names.py [source-root] [--known FILE]   (default: src and the list beside this script)
Exit status 0 when every header follows the rule or is listed, 1 otherwise.
"""

import os
import re
import sys

KNOWN_DEFAULT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "header-names-known.txt")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.DOTALL)
    return re.sub(r"//[^\n]*", " ", text)


def declares(text, name):
    code = strip_comments(text)
    word = re.escape(name)
    patterns = [
        # class/struct/union/enum, optionally with attributes or an export macro
        # a definition, not a forward declaration: the name is followed by a body or a base
        r"\b(?:class|struct|union|enum(?:\s+(?:class|struct))?)\s+(?:\[\[[^\]]*\]\]\s*)?(?:[A-Z_][A-Z0-9_]*\s+)?"
        + word + r"\s*(?:final\s*)?[:{]",
        r"\busing\s+" + word + r"\s*=",
        r"\bnamespace\s+(?:[A-Za-z_]\w*::)*" + word + r"\b",
    ]
    return any(re.search(p, code) for p in patterns)


def misnamed(root):
    found = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(".h"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            if not declares(text, name[:-2]):
                found.append(os.path.relpath(path, root).replace(os.sep, "/"))
    return found


def read_known(path):
    if not os.path.isfile(path):
        return set()
    with open(path, encoding="utf-8") as f:
        return {line.strip() for line in f if line.strip() and not line.startswith("#")}


def main(argv):
    args = list(argv[1:])
    known_path = KNOWN_DEFAULT
    if "--known" in args:
        i = args.index("--known")
        known_path = args[i + 1]
        del args[i:i + 2]
    root = args[0] if args else "src"
    if not os.path.isdir(root):
        print(f"check-header-names: no such folder: {root}", file=sys.stderr)
        return 2
    known = read_known(known_path)
    bad = misnamed(root)
    new = [p for p in bad if p not in known]
    stale = sorted(known - set(bad))
    for p in new:
        print(f"{p}: declares no type or namespace named {os.path.basename(p)[:-2]}")
    for p in stale:
        print(f"{p}: listed in {os.path.basename(known_path)} but follows the rule now (or is gone): remove its line")
    if new or stale:
        print(f"{len(new)} misnamed header(s), {len(stale)} stale list entr(y/ies); name a header after the type it "
              "declares (split a header that declares several)")
        return 1
    print(f"header names hold ({len(known)} older headers listed)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
