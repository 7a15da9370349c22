#!/usr/bin/env python3
"""Fails when a function starts work and attaches its continuation with
`FutureThen::on`.

`FutureThen::on` runs the continuation at once, inside the call, when the future
has finished already. Work a function has just started can finish before the
function reaches `on` (a quick job on an idle pool, a stand-in that answers at
once): its continuation then ends the work inside the call that started it,
undoing state the call set a line before (a busy flag, a progress strip, a
disabled button) and announcing the end before anyone who called has connected.
Such continuations attach with `FutureThen::onLater`, which runs a finished
future's continuation on a later turn.

Flagged: a `FutureThen::on(` whose future argument is a call to a starter, or a
variable (`job`, `job.future()`) that the same function assigned from one.
Starters are the calls that begin work: `start`, `run`, `apply`, `analyze` and
the names made from them (`runStage`, `applyIntent`), `parse`, and callables
named as an analyzer or a builder (`m_analyzer(...)`, `m_builder(...)`). The same function
is read as the text since the last line opening a body at its first column.

A continuation that is right to run at once says why on its line or in a comment
just above: `// runs at once: <reason>`. Comments and string literals are not
read otherwise. Platform/Foundation, which defines these continuations and
handles a finished future itself, is not checked.

Usage: check-started-continuations.py [root ...]   (default: src)
Each root is a source tree whose paths are read relative to it.
Exit status 0 when nothing is found, 1 otherwise, 2 on a bad argument.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import closing, code_only, marked_lines, source_files  # noqa: E402

SKIPPED = ("Platform/Foundation/",)
ATTACH = re.compile(r"\bFutureThen\s*::\s*on\s*\(")
STARTER = re.compile(r"\b((?:start|run|apply|analy[sz]e)(?:[A-Z]\w*)?|parse|\w*(?:[aA]nalyzer|[bB]uilder))\s*\(")
# The variable an argument reads: `job`, `job.future()`, `m_job->future()`, `std::move(job)`.
NAMED = re.compile(r"^\s*(?:std\s*::\s*move\s*\(\s*)?(\w+)\b")
BODY_START = re.compile(r"^\{", re.MULTILINE)
MARK = re.compile(r"//[^\n]*\bruns at once:\s*\S")


def first_argument(code, open_at):
    """The text of the first argument of the call whose `(` is at `open_at`."""
    depth = 0
    for i in range(open_at + 1, len(code)):
        c = code[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                return code[open_at + 1:i]
            depth -= 1
        elif c == "," and depth == 0:
            return code[open_at + 1:i]
    return code[open_at + 1:]


def statement_from(code, start):
    """The text from `start` to the `;` that ends its statement, brackets skipped."""
    i = start
    while i < len(code):
        c = code[i]
        if c in "([{":
            i = closing(code, i, {"(": "()", "[": "[]", "{": "{}"}[c]) + 1
            continue
        if c == ";":
            return code[start:i]
        i += 1
    return code[start:]


def starter_in(text):
    m = STARTER.search(text)
    return m.group(1) if m else None


def started_by(code, body_from, at, argument):
    """The starter the argument's future comes from, or None."""
    direct = starter_in(argument)
    if direct:
        return direct
    named = NAMED.match(argument)
    if not named:
        return None
    assigned = None
    for m in re.finditer(r"\b" + re.escape(named.group(1)) + r"\s*=(?!=)", code[body_from:at]):
        assigned = statement_from(code, body_from + m.end())
    return starter_in(assigned) if assigned is not None else None


def violations(root):
    found = []
    for rel, path in source_files(root):
        if rel.startswith(SKIPPED):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            raw = f.read()
        code = code_only(raw)
        if not ATTACH.search(code):
            continue
        marked = marked_lines(raw.split("\n"), MARK)
        bodies = [m.start() for m in BODY_START.finditer(code)]
        for m in ATTACH.finditer(code):
            number = code.count("\n", 0, m.start()) + 1
            if number in marked:
                continue
            body_from = max((b for b in bodies if b < m.start()), default=0)
            what = started_by(code, body_from, m.start(), first_argument(code, m.end() - 1))
            if what:
                found.append(f"{root}/{rel}:{number}: FutureThen::on attaches to work this function started "
                             f"({what}); use FutureThen::onLater, or say why running at once is right "
                             "with `// runs at once: <reason>`")
    return found


def main(argv):
    roots = argv[1:] or ["src"]
    if any(r.startswith("-") for r in roots):
        print("usage: check-started-continuations.py [root ...]", file=sys.stderr)
        return 2
    missing = [r for r in roots if not os.path.isdir(r)]
    if missing:
        print("check-started-continuations: no such folder: " + ", ".join(missing), file=sys.stderr)
        return 2
    found = [v for root in roots for v in violations(root)]
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} continuation(s) that can run inside the call that started their work, "
              "see scripts/check-started-continuations.py.")
        return 1
    print("no continuation runs inside the call that started its work")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
