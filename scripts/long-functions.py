#!/usr/bin/env python3
"""Lists the functions of a source tree longer than a limit, longest first, and
counts them: a reader scrolls through such a function instead of reading the
names of its parts.

A function is counted from the brace that opens it alone on its line (the house
format puts a function's opening brace there, a lambda's and a block's not) to the
brace that closes it at the same indentation. Namespaces, classes, structs, enums
and brace-initialised tables are not functions and are skipped.

  scripts/long-functions.py [root] [limit]     (defaults: src 100)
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
                length = end - i - 1
                if length > limit and not NOT_A_FUNCTION.match(lines[start]):
                    found.append((length, f"{path}:{start + 1}", lines[start].strip()[:100]))
                i = end + 1
    return sorted(found, reverse=True)


def main(argv):
    root = argv[1] if len(argv) > 1 else "src"
    limit = int(argv[2]) if len(argv) > 2 else 100
    if not os.path.isdir(root):
        print(f"long-functions: no such folder: {root}", file=sys.stderr)
        return 2
    found = long_functions(root, limit)
    for length, where, head in found:
        print(f"{length:5d} {where} {head}")
    print(f"{len(found)} functions over {limit} lines")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
