#!/usr/bin/env python3
"""Fails on a string literal that writes a count's plural by hand: "clip(s)",
"match(es)". Such a text reads "1 clip(s)" or "2 clip(s)" where people write
"1 clip" and "2 clips"; every count goes through CountText
(Platform/Foundation/CountText.h), which picks the form from the number. So does
a number's placeholder right before a counted noun in the plural ("%1 clips",
which reads "1 clips"): the counted nouns are those any text of the tree counts
through CountText, and a short list of the editor's own, so a noun counted the
right way in one text is held in every other.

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
# A number's placeholder right before a counted noun's plural: "%1 clips" reads
# "1 clips" for one. Held for every noun the tree counts with CountText anywhere,
# and the editor's own below.
COUNTED_NOUNS = {"clip", "frame", "track", "marker", "file", "item", "word", "caption", "effect", "gap", "keyframe",
                 "layer", "project", "event", "title", "transition", "segment", "beat", "chapter", "scene", "shot"}
COUNT_TEXT_CALL = re.compile(r'\bCountText\s*::\s*(?:of|noun)\s*\([^;]*?,\s*u8?"([a-z][a-z ]*)"')
PLACEHOLDER_NOUN = re.compile(r"%L?\d+\s+([a-z]+)\b")
# A number written out and joined to a literal that goes on with a plural:
# QString::number(n) + QStringLiteral(" clips"), which reads "1 clips" as well.
JOINED_NOUN = re.compile(r'^"\s+([a-z]+)\b')
JOINED_NUMBER = re.compile(r"QString\s*::\s*number\s*\([^;]*\)\s*\+\s*(?:QStringLiteral\s*\(|QLatin1String\s*\(|u8?)?\s*$")
NOT_A_COUNT = re.compile(r"//[^\n]*\bnot a count\b")


def plural_forms(nouns):
    """plural -> noun for each noun: +s, +es after s/x/ch/sh, -y +ies."""
    forms = {}
    for noun in nouns:
        if noun.endswith("y") and noun[-2:-1] not in "aeiou":
            forms[noun[:-1] + "ies"] = noun
        elif noun.endswith(("s", "x", "ch", "sh")):
            forms[noun + "es"] = noun
        else:
            forms[noun + "s"] = noun
    return forms


def counted_nouns(root):
    """The nouns every text of the tree counts through CountText, and the base list."""
    nouns = set(COUNTED_NOUNS)
    for _, path in source_files(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if "CountText" in text:
            nouns.update(m.group(1).split()[-1] for m in COUNT_TEXT_CALL.finditer(text))
    return nouns


def hand_counts(text, plurals):
    """(line, noun) for each string literal that puts a number's placeholder right
    before a counted noun's plural, unless its line (or the one above) says it is
    not a count."""
    found = []
    lines = text.split("\n")
    for m in _TOKENS.finditer(text):
        token = m.group(0)
        if not token.startswith('"'):
            continue
        joined = JOINED_NOUN.match(token)
        if joined and joined.group(1) in plurals and JOINED_NUMBER.search(text[max(0, m.start() - 160):m.start()]):
            line = text.count("\n", 0, m.start()) + 1
            marked = NOT_A_COUNT.search(lines[line - 1]) or (line > 1 and NOT_A_COUNT.search(lines[line - 2]))
            if not marked:
                found.append((line, plurals[joined.group(1)]))
            continue
        if "%" not in token:
            continue
        for word in PLACEHOLDER_NOUN.finditer(token):
            if word.group(1) in plurals:
                line = text.count("\n", 0, m.start()) + 1
                marked = NOT_A_COUNT.search(lines[line - 1]) or (line > 1 and NOT_A_COUNT.search(lines[line - 2]))
                if not marked:
                    found.append((line, plurals[word.group(1)]))
                break
    return found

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
    plurals = plural_forms(counted_nouns(root))
    for rel, path in source_files(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if HAND_PLURAL.search(text):
            for number in hand_plurals(text):
                found.append(f"{root}/{rel}:{number}: a count written with a hand-made plural; "
                             "use CountText::of(n, u\"noun\")")
        for number, noun in hand_counts(text, plurals):
            found.append(f"{root}/{rel}:{number}: a number written before \"{noun}\" in the plural, which reads "
                         f"\"1 {next(p for p, n in plurals.items() if n == noun)}\" for one; use CountText::of(n, u\"{noun}\") (or mark a placeholder that "
                         "is no number // not a count)")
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
