#!/usr/bin/env python3
"""Fails on a string literal that writes a count's plural by hand: "clip(s)",
"match(es)". Such a text reads "1 clip(s)" or "2 clip(s)" where people write
"1 clip" and "2 clips"; every count goes through CountText
(Platform/Foundation/CountText.h), which picks the form from the number.

Comments are not checked, so a comment may quote an old text; string literals are.

Usage: check-count-texts.py [root ...]   (default: src)
Each root is a source tree whose paths are read relative to it.
Exit status 0 when nothing is found, 1 otherwise, 2 on a bad argument.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import source_files  # noqa: E402

# A word run straight into "(s)" or "(es)".
HAND_PLURAL = re.compile(r"[A-Za-z]\((?:s|es)\)")

# Comments, string literals and character literals, in the order they start.
_TOKENS = re.compile(r'/\*.*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)


def hand_plurals(text):
    """The line numbers of the string literals in `text` that hold a hand-made plural."""
    lines = []
    for m in _TOKENS.finditer(text):
        token = m.group(0)
        if token.startswith('"') and HAND_PLURAL.search(token):
            lines.append(text.count("\n", 0, m.start()) + 1)
    return lines


def violations(root):
    found = []
    for rel, path in source_files(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if not HAND_PLURAL.search(text):
            continue
        for number in hand_plurals(text):
            found.append(f"{root}/{rel}:{number}: a count written with a hand-made plural; "
                         "use CountText::of(n, u\"noun\")")
    return found


def main(argv):
    roots = argv[1:] or ["src"]
    missing = [r for r in roots if not os.path.isdir(r)]
    if missing:
        print("check-count-texts: no such folder: " + ", ".join(missing), file=sys.stderr)
        return 2
    found = [v for root in roots for v in violations(root)]
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} {'text writes' if len(found) == 1 else 'texts write'} a count's plural by hand, "
              "see scripts/check-count-texts.py.")
        return 1
    print("every count text takes its plural from CountText")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
