#!/usr/bin/env python3
"""Fails when a panel or view gives a widget a style sheet written out as text.

Panels take their looks from the panel kit (Views/Components/PanelKit.h): a flat
button, a bare line edit, a text colour, a progress bar, a rounded background and
the others are named there once, with the theme's colours, so one look is spelled
one way and a change to it reaches every panel. A `setStyleSheet(...)` whose
argument holds a string literal (a style sheet written in place, with or without
`.arg(...)` of colours) is a look written by hand.

The theme (Theme/) and the kit's own files (Views/Components/PanelKit*) are where
the named looks are written, and are not checked. A sheet passed on from a
variable or built by a kit function is not a literal and passes; clearing a sheet
(`setStyleSheet({})`, `setStyleSheet(QString())`, an empty literal) passes.

Every file is checked; none is let off.

Usage: check-kit-styles.py [root ...]   (default: src)
Each root is a source tree whose paths are read relative to it.
Exit status 0 when nothing is found, 1 otherwise, 2 on a bad argument.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import source_files  # noqa: E402

# Where the named looks are written.
EXEMPT = ("Theme/", "Views/Components/PanelKit")

# Comments and string literals (raw strings included), in the order they start.
_TOKENS = re.compile(
    r'/\*.*?\*/|//[^\n]*|R"([^(\s]*)\((?:.|\n)*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
    re.DOTALL,
)
CALL = re.compile(r"\bsetStyleSheet\s*\(")
LITERAL = re.compile(r'"(?:\\.|[^"\\\n])*"|R"([^(\s]*)\(.*?\)\1"', re.DOTALL)


def without_comments(text):
    """The text with comments blanked (literals kept), keeping line numbers."""

    def blank(m):
        s = m.group(0)
        if s.startswith(("//", "/*")):
            return re.sub(r"[^\n]", " ", s)
        return s

    return _TOKENS.sub(blank, text)


def argument_at(code, start):
    """The text between the parenthesis that opens at `start - 1` and its match."""
    depth = 1
    i = start
    while i < len(code) and depth:
        m = _TOKENS.match(code, i)
        if m:
            i = m.end()
            continue
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
        i += 1
    return code[start:i - 1]


def has_css_text(argument):
    for m in LITERAL.finditer(argument):
        body = m.group(0)
        inner = body[body.index("(") + 1:body.rindex(")")] if body.startswith("R") else body[1:-1]
        if inner.strip():
            return True
    return False


def literal_lines(text):
    """The line numbers of the setStyleSheet calls that are given literal text."""
    code = without_comments(text)
    lines = []
    for m in CALL.finditer(code):
        # A call inside a literal (a sheet's own text naming the function) is not code.
        if has_css_text(argument_at(code, m.end())):
            lines.append(code.count("\n", 0, m.start()) + 1)
    return lines


def first_literal(text):
    if "setStyleSheet" not in text:
        return None
    lines = literal_lines(text)
    return lines[0] if lines else None


def violations(roots):
    found = []
    for root in roots:
        for rel, path in source_files(root):
            if rel.startswith(EXEMPT):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                line = first_literal(f.read())
            if line is not None:
                found.append(f"{root}/{rel}:{line}: sets a style sheet written as text; use a named look from "
                             "the panel kit (Views/Components/PanelKit.h), or add the look there")
    return found


def main(argv):
    roots = argv[1:] or ["src"]
    flags = [r for r in roots if r.startswith("-")]
    if flags:
        print("check-kit-styles: unknown option: " + ", ".join(flags), file=sys.stderr)
        return 2
    missing = [r for r in roots if not os.path.isdir(r)]
    if missing:
        print("check-kit-styles: no such folder: " + ", ".join(missing), file=sys.stderr)
        return 2
    found = violations(roots)
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} place(s) set literal style sheets, see scripts/check-kit-styles.py.")
        return 1
    print("panels take their looks from the kit")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
