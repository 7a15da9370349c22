#!/usr/bin/env python3
"""Fails when code decides a clip's kind other than through the one dispatch.

A clip's kind (NLEClipType) is asked through Core/Models/Timeline/ClipKind.h, whose
every question is one switch over all the kinds, or by a switch over the kind
that names every kind and has no `default:`. Either way a kind added to the enum
fails the build (-Wswitch) wherever a decision forgot it. So this check fails on:

- a comparison of a kind with `==` or `!=` (`clip.type == NLEClipType::gap`, either
  way round) outside ClipKind.h;
- a switch whose cases name kinds (`case NLEClipType::...`) and that has a
  `default:` of its own, which would take a new kind silently.

Files that did so before the rule are listed in scripts/clip-kinds-allowed.txt, one
path a line relative to the source root; the list only shrinks: a listed file that
no longer breaks the rule, or no longer exists, fails the check too, so its line is
removed with the fix.

Usage: check-clip-kinds.py [source-root] [--allowed FILE]   (default: src and the list beside this script)
Exit status 0 when every file follows the rule or is listed, 1 otherwise.
"""

import os
import re
import sys

ALLOWED_DEFAULT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "clip-kinds-allowed.txt")
# The one place that compares kinds.
DISPATCH = "Core/Models/Timeline/ClipKind.h"

COMPARISON = re.compile(r"[=!]=\s*(?:oryn\s*::\s*)?NLEClipType\s*::|NLEClipType\s*::\s*\w+\s*[=!]=")
SWITCH = re.compile(r"\bswitch\s*\(")


def strip_comments_and_strings(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.DOTALL)
    text = re.sub(r"//[^\n]*", " ", text)
    return re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)


def body_after(code, start):
    """The text between the braces of the block that opens at or after `start`."""
    open_at = code.find("{", start)
    if open_at < 0:
        return ""
    depth = 0
    for i in range(open_at, len(code)):
        if code[i] == "{":
            depth += 1
        elif code[i] == "}":
            depth -= 1
            if depth == 0:
                return code[open_at + 1:i]
    return code[open_at + 1:]


def own_level(body):
    """`body` without the bodies of the switches nested in it."""
    out = []
    pos = 0
    for m in SWITCH.finditer(body):
        if m.start() < pos:
            continue
        inner = body_after(body, m.end())
        out.append(body[pos:m.start()])
        end = body.find(inner, m.end()) + len(inner) + 1
        pos = max(end, m.end())
    out.append(body[pos:])
    return "".join(out)


def faults(text):
    """What of the rule `text` breaks, as short descriptions with line numbers."""
    code = strip_comments_and_strings(text)
    found = []
    for m in COMPARISON.finditer(code):
        found.append("line %d: a clip kind compared with ==/!=; ask ClipKind instead"
                     % (code.count("\n", 0, m.start()) + 1))
    for m in SWITCH.finditer(code):
        level = own_level(body_after(code, m.end()))
        if re.search(r"\bcase\s+(?:oryn\s*::\s*)?NLEClipType\s*::", level) and re.search(r"\bdefault\s*:", level):
            found.append("line %d: a switch over the clip kind with a default, which takes a new kind silently"
                         % (code.count("\n", 0, m.start()) + 1))
    return found


def scan(root):
    """{relative path: faults} of every C++ file below `root` that breaks the rule."""
    result = {}
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            if rel == DISPATCH:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                found = faults(f.read())
            if found:
                result[rel] = found
    return result


def read_allowed(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.lstrip().startswith("#")]


def main(argv):
    args = argv[1:]
    allowed_path = ALLOWED_DEFAULT
    if "--allowed" in args:
        i = args.index("--allowed")
        allowed_path = args[i + 1]
        del args[i:i + 2]
    root = args[0] if args else "src"
    found = scan(root)
    allowed = read_allowed(allowed_path)
    failed = False
    for rel, problems in sorted(found.items()):
        if rel in allowed:
            continue
        failed = True
        for problem in problems:
            print("%s:%s" % (rel, problem.replace("line ", "", 1)))
    for rel in allowed:
        if rel not in found:
            failed = True
            print("%s: listed in %s but decides no kind outside the dispatch any more; remove its line"
                  % (rel, os.path.basename(allowed_path)))
    if failed:
        print("Ask a clip's kind through Core/Models/Timeline/ClipKind.h, or switch over every kind without a default.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
