#!/usr/bin/env python3
"""Unity batches put several test files in one translation unit, where a helper
that one file defines for itself in an anonymous namespace also takes part in
the overload resolution of the files after it. A file-local helper named like a
function of the shared test support (pulled in by `using namespace test`) could
then silently win over the support function in a later file. Such files must be
compiled alone: this lists every test file that defines one and is not in
cmake/unity-alone.txt, and fails if there is any.

  scripts/check-unity-alone.py [--write]   (--write appends them to the list)
"""
import os
import re
import sys

root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
alone_path = os.path.join(root, "cmake", "unity-alone.txt")
alone = {l.strip() for l in open(alone_path) if l.strip() and not l.startswith("#")}

declared = re.compile(r"^\s*(?:inline\s+|static\s+|constexpr\s+)*[\w:<>,\*& ]+?[\s\*&]([A-Za-z_]\w*)\s*\(", re.M)
defined = re.compile(r"^(?:static\s+|inline\s+|constexpr\s+)*[\w:<>,\*& ]+?[\s\*&]([A-Za-z_]\w*)\s*\((?:[^;{}]|\{\})*\)\s*(?:const\s*)?\n\{", re.M)

support = set()
for folder, _, files in os.walk(os.path.join(root, "tests")):
    for name in files:
        if name.endswith(".h"):
            with open(os.path.join(folder, name), errors="replace") as f:
                support.update(m.group(1) for m in declared.finditer(f.read()))
support -= {"if", "for", "while", "switch", "return", "operator"}

missing = []
for folder, _, files in os.walk(os.path.join(root, "tests")):
    for name in sorted(files):
        if not name.endswith(".cpp"):
            continue
        path = os.path.relpath(os.path.join(folder, name), root)
        if path in alone:
            continue
        with open(os.path.join(folder, name), errors="replace") as f:
            clash = {m.group(1) for m in defined.finditer(f.read())} & support
        if clash:
            missing.append((path, sorted(clash)))

if "--write" in sys.argv[1:] and missing:
    with open(alone_path, "a") as f:
        for path, _ in sorted(missing):
            f.write(path + "\n")
    sys.exit(0)
for path, clash in missing:
    print(f"{path}: defines {', '.join(clash)} like the test support; list it in cmake/unity-alone.txt")
sys.exit(1 if missing else 0)
