#!/usr/bin/env python3
"""Fails on a range-for whose range lives in a temporary that dies before the loop.

    for (const Clip& c : store->currentTimeline()->primaryStoryline)

currentTimeline() returns a std::optional by value. The reference the loop binds
reaches the timeline through operator->, so the optional is not kept alive: it is
destroyed before the first turn, and the loop walks freed memory. Worse, calling
begin() on a list that is not const makes it its own copy first, and on a dead
list that lets go of its shared storage a second time, which frees clips that
other timelines (the undo history, the crash-safe journal on its own thread)
still hold. Keep the value in a named variable first:

    const auto timeline = store->currentTimeline();
    for (const Clip& c : timeline->primaryStoryline)

The check knows the functions declared somewhere in the tree as returning a
std::optional by value, and flags a loop range that reaches into such a call's
result through -> or .value(), a range that is `*call()`, and a range reached by a
pointer from an argument made of `*call()` (`find(*call(), id)->list`). A name also declared as returning a
reference or a pointer elsewhere is left alone. Comments and string literals are not read.

Usage: check-range-temporaries.py [root ...]   (default: src tests bench)
Exit status 0 when no such loop is found, 1 otherwise, 2 on a bad argument.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import code_only, source_files  # noqa: E402

OPTIONAL = re.compile(r"\bstd::optional\s*<")
NAME_AFTER_TYPE = re.compile(r"\s*((?:[A-Za-z_]\w*::)*)([A-Za-z_]\w*)\s*\(")
REFERENCE_RETURN = re.compile(r"[>\w]\s*[&*]\s*(?:[A-Za-z_]\w*::)*([A-Za-z_]\w*)\s*\([^;{}()]*(?:\([^()]*\)[^;{}()]*)*\)"
                              r"\s*(?:const)?\s*(?:noexcept)?\s*(?:override|final)?\s*[;{]")
RANGE_FOR = re.compile(r"\bfor\s*\(")


def matching(text, start, opening, closing):
    """The index just past the bracket that closes the one at `start`, or -1."""
    depth = 0
    for i in range(start, len(text)):
        c = text[i]
        if c == opening:
            depth += 1
        elif c == closing:
            depth -= 1
            if depth == 0:
                return i + 1
    return -1


def declared_names(texts):
    """Names declared returning a std::optional by value and never declared
    returning a reference or a pointer (an overload of that name), over every file."""
    by_value, by_reference = set(), set()
    for text in texts:
        for m in OPTIONAL.finditer(text):
            end = matching(text, m.end() - 1, "<", ">")
            if end < 0:
                continue
            rest = text[end:end + 200]
            if rest.lstrip().startswith(("&", "*")):
                continue
            name = NAME_AFTER_TYPE.match(rest)
            if name and name.group(2) not in ("operator",):
                by_value.add(name.group(2))
        for m in REFERENCE_RETURN.finditer(text):
            by_reference.add(m.group(1))
    return by_value - by_reference


def range_expression(text, open_paren):
    """The range of the range-for whose '(' is at open_paren, with its offset, or None."""
    end = matching(text, open_paren, "(", ")")
    if end < 0:
        return None
    inside = text[open_paren + 1:end - 1]
    depth = 0
    i = 0
    while i < len(inside):
        c = inside[i]
        if c in "([{<":
            depth += 1
        elif c in ")]}>":
            depth -= 1
        elif c == ";" and depth == 0:
            return None  # a counting loop
        elif c == ":" and depth == 0:
            if inside[i + 1:i + 2] == ":" or inside[i - 1:i] == ":":
                i += 2 if inside[i + 1:i + 2] == ":" else 1
                continue
            return inside[i + 1:], open_paren + 1 + i + 1
        i += 1
    return None


def dangling_call(expression, names):
    """The name of a by-value optional whose result the range reaches into, or None."""
    for m in re.finditer(r"\b([A-Za-z_]\w*)\s*\(", expression):
        if m.group(1) not in names:
            continue
        end = matching(expression, m.end() - 1, "(", ")")
        if end < 0:
            continue
        after = expression[end:].lstrip()
        if after.startswith("->") or re.match(r"\.\s*value\s*\(\s*\)", after):
            return m.group(1)
        # *call(...): the optional's value is reached through a reference: the
        # loop walks it when it is the whole range, or something a pointer leads
        # to from it (find(*call(), id)->list).
        before = re.sub(r"(?:[A-Za-z_]\w*\s*(?:\.|->|::)\s*)*$", "", expression[:m.start()]).rstrip()
        if before.endswith("*") and not before.endswith("**"):
            if not before[:-1].strip() or "->" in expression[end:]:
                return m.group(1)
    return None


def violations(roots):
    files = []
    for root in roots:
        for rel, path in source_files(root):
            with open(path, encoding="utf-8", errors="replace") as f:
                files.append((f"{root}/{rel}", code_only(f.read())))
    names = declared_names(text for _, text in files)
    found = []
    for where, text in files:
        for m in RANGE_FOR.finditer(text):
            ranged = range_expression(text, m.end() - 1)
            if not ranged:
                continue
            expression, offset = ranged
            name = dangling_call(expression, names)
            if name:
                line = text.count("\n", 0, offset) + 1
                found.append(f"{where}:{line}: the range reaches into a temporary std::optional "
                             f"(a call of {name}()) that dies before the loop starts")
    return found


def main(argv):
    roots = argv[1:] or ["src", "tests", "bench"]
    missing = [r for r in roots if not os.path.isdir(r)]
    if missing:
        print("check-range-temporaries: no such folder: " + ", ".join(missing), file=sys.stderr)
        return 2
    found = violations(roots)
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} loop(s) over a temporary that is gone before they start; keep the value in a "
              "named variable first, see scripts/check-range-temporaries.py.")
        return 1
    print("no loop walks a dead temporary")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
