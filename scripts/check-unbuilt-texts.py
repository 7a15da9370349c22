#!/usr/bin/env python3
"""Fails on a user-facing text that promises a feature later ("not available
yet", "coming soon", "future update") outside the listed places.

Such a text goes stale the day the feature lands, and then tells the user that
something this build does is missing. A control whose feature exists is wired
to it; one whose feature is absent says what the build does instead ("runs in
the editor window", "this build has no panel for it"). The places below keep
their wording on purpose, each with the reason.

Comments are not checked, so a comment may name the rule; string literals are.

Usage: check-unbuilt-texts.py [root ...]   (default: src)
Each root is a source tree whose paths are read relative to it.
Exit status 0 when nothing is found, 1 otherwise, 2 on a bad argument.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import source_files  # noqa: E402

PHRASES = re.compile(r"not available yet|coming soon|future update", re.IGNORECASE)

# Comments blanked, literals kept (line numbers kept).
_COMMENTS = re.compile(r'/\*.*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)


def comments_blanked(text):
    def blank(m):
        s = m.group(0)
        return re.sub(r"[^\n]", " ", s) if s.startswith("/") else s

    return _COMMENTS.sub(blank, text)


# (file relative to the root, a fragment of the line, why the wording stays).
ALLOWED = [
    ("AI/Studio/GenerativeStudioStore.h", "Cloud video generation is not yet available",
     "no cloud generation service is connected, and a cloud job fails with exactly this text"),
    ("Views/Panels/Organization/IndexPanel/ORYNIndexPanel.cpp", 'QStringLiteral("Coming soon")',
     "the index's Captions and Audio tabs list nothing and show this placeholder"),
    ("Core/Models/LiveStream/StreamConfig.cpp", '" (Coming Soon)"',
     "Instagram and LinkedIn need partner approval; their cards are dimmed and name it"),
    ("Export/AdvancedExportConfig.cpp", '" (Coming Soon)"',
     "a codec without an encoder here carries it in its name, computed from the encoder check"),
    ("Export/AdvancedExportStore.cpp", '"AV1 Streaming (Coming Soon)"',
     "the AV1 preset's name while no AV1 encoder exists here, computed from the encoder check"),
]


def allowed(rel, line):
    return any(rel == name and fragment in line for name, fragment, _ in ALLOWED)


def violations(root):
    found = []
    for rel, path in source_files(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if not PHRASES.search(text):
            continue
        for number, line in enumerate(comments_blanked(text).split("\n"), 1):
            if PHRASES.search(line) and not allowed(rel, line):
                found.append(f"{root}/{rel}:{number}: promises a feature later; wire the control to what "
                             "exists or say what this build does")
    return found


def main(argv):
    roots = argv[1:] or ["src"]
    missing = [r for r in roots if not os.path.isdir(r)]
    if missing:
        print("check-unbuilt-texts: no such folder: " + ", ".join(missing), file=sys.stderr)
        return 2
    found = [v for root in roots for v in violations(root)]
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} text(s) promise a feature later, see scripts/check-unbuilt-texts.py.")
        return 1
    print("no text promises a feature later outside the listed places")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
