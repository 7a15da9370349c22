#!/usr/bin/env python3
"""Fails on a save panel whose proposed file name does not pass through
ProposedFileName (Platform/Foundation/ProposedFileName.h). A proposal is built from
text the user or a document gave (a project's name, a preset's), and a panel
shown "../../tmp/x.csv" or a name with a line break or a bidi override in it
proposes a path or a name that reads other than it is.

Held: every form Qt offers for proposing a name to a save panel: the calls of
QFileDialog::getSaveFileName and getSaveFileUrl (whose folder argument may end in
the name), selectFile( and selectUrl( (the name a panel starts with),
saveFileContent( (whose second argument is the name), and every assignment to a
save request's suggestedName.
The call, or one of the three lines before it, must name ProposedFileName::.

Comments and literals are not read. A line marked // not a proposal (or the line
below such a comment) is not held.

Usage: check-save-proposals.py [root ...]   (default: src)
Exit status 0 when nothing is found, 1 otherwise.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import code_only, closing, marked_lines, source_files  # noqa: E402

CALL = re.compile(r"\b(?:getSaveFileName|getSaveFileUrl|selectFile|selectUrl|saveFileContent)\s*\(|\bsuggestedName\s*=(?!=)")
HELPER = "ProposedFileName::"
LOOK_BACK = 3


def findings(root):
    for relative, path in source_files(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        code = code_only(text)
        exempt = marked_lines(text.split("\n"), re.compile(r"//.*\bnot a proposal\b"))
        lines = code.split("\n")
        for match in CALL.finditer(code):
            line = code.count("\n", 0, match.start()) + 1
            if line in exempt:
                continue
            if match.group(0).endswith("("):
                end = closing(code, match.end() - 1)
            else:
                end = code.find(";", match.end())
                end = len(code) if end < 0 else end
            statement = code[match.start():end + 1]
            before = "\n".join(lines[max(0, line - 1 - LOOK_BACK):line - 1])
            if HELPER in statement or HELPER in before:
                continue
            yield f"{relative}:{line}: a save panel proposes a name that does not pass through ProposedFileName"


def main(argv):
    roots = argv[1:] or ["src"]
    found = [f for root in roots for f in findings(root)]
    for f in found:
        print(f)
    if found:
        print(f"{len(found)} save-panel proposal(s) not made by ProposedFileName::of/withExtension")
        return 1
    print("every save panel's proposal is a file name")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
