#!/usr/bin/env python3
"""Lists the functions of a source tree longer than a limit, longest first, and
counts them: a reader scrolls through such a function instead of reading the
names of its parts.

A function is counted from the brace that opens it alone on its line (the house
format puts a function's opening brace there, a lambda's and a block's not) to the
brace that closes it at the same indentation. Namespaces, classes, structs, enums
and brace-initialised tables are not functions and are skipped; a table inside a
function (`static constexpr Entry entries[] = {` to its `};`) is not counted in the
function's length, since a reader reads it row by row rather than follow it.

  scripts/long-functions.py [root] [limit]           (defaults: src 100)
  scripts/long-functions.py --check [root] [limit]   fails on any function over the limit

With --check the exit status is 1 when a function is longer than the limit, 0 when
none is, 2 on a bad argument.
"""

import os
import re
import sys

OPENING = re.compile(r"^(\s*)\{\s*$")
# The line before a function's brace ends its signature: a closing parenthesis
# (with qualifiers or a trailing return type), or a constructor's initialiser.
SIGNATURE_END = re.compile(
    r"\)\s*(?:const)?\s*(?:noexcept)?\s*(?:override|final)?\s*$|\)\s*(?:const\s*)?->\s*[\w:<>,* &]+$|^[:,]|\)$"
)
NOT_A_FUNCTION = re.compile(r"^\s*(?:namespace|class|struct|enum|union)\b")
NAMED_CALL = re.compile(r"[\w>]\s*\(")
TABLE_OPENING = re.compile(r"^(\s*)[^/].*=\s*\{\s*$")


def table_lines(lines, start, end):
    """How many of lines[start:end] belong to brace-initialised tables."""
    count = 0
    i = start
    while i < end:
        table = TABLE_OPENING.match(lines[i])
        if not table:
            i += 1
            continue
        close = i + 1
        while close < end and not re.match("^" + re.escape(table.group(1)) + r"\}", lines[close]):
            close += 1
        count += close - i + 1
        i = close + 1
    return count


def long_functions(root, limit):
    found = []
    for folder, _, files in os.walk(root):
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                lines = f.read().split("\n")
            i = 1
            while i < len(lines):
                opening = OPENING.match(lines[i])
                if not opening or not SIGNATURE_END.search(lines[i - 1].strip()):
                    i += 1
                    continue
                indent = opening.group(1)
                end = i + 1
                while end < len(lines) and not re.match("^" + re.escape(indent) + r"\}", lines[end]):
                    end += 1
                start = i - 1
                while start > 0 and (lines[start].strip().startswith((":", ",")) or not NAMED_CALL.search(lines[start])):
                    start -= 1
                length = end - i - 1 - table_lines(lines, i + 1, end)
                if length > limit and not NOT_A_FUNCTION.match(lines[start]):
                    found.append((length, f"{path}:{start + 1}", lines[start].strip()[:100]))
                i = end + 1
    return sorted(found, reverse=True)


def main(argv):
    check = "--check" in argv
    args = [a for a in argv[1:] if a != "--check"]
    root = args[0] if args else "src"
    try:
        limit = int(args[1]) if len(args) > 1 else 100
    except ValueError:
        print(f"long-functions: not a number of lines: {args[1]}", file=sys.stderr)
        return 2
    if not os.path.isdir(root):
        print(f"long-functions: no such folder: {root}", file=sys.stderr)
        return 2
    found = long_functions(root, limit)
    for length, where, head in found:
        print(f"{length:5d} {where} {head}")
    print(f"{len(found)} {'function' if len(found) == 1 else 'functions'} over {limit} lines")
    if check and found:
        print("split each into named parts a reader can follow without scrolling, see scripts/long-functions.py.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
