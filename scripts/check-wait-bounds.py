#!/usr/bin/env python3
"""Fails when a test or benchmark waits for something with a bound a busy machine
can reach.

A test that waits for a signal, a process or a condition stops waiting as soon as
it arrives; its bound exists only to turn a hang into a failure. A bound of a few
seconds turns a loaded machine into a failure instead: on a two-core CI runner
beside other work, exports, analyses and process starts have taken over a minute.
So every such wait is bounded by at least MIN_BOUND_MS, or by nothing at all
(-1, where CTest's own timeout catches the hang).

Checked calls, with the bound as their last argument when it is an integer
literal or a constant the same file defines as one: QSignalSpy::wait, QProcess/QIODevice/QLocalSocket waitFor*,
QTest::qWaitFor and the QTRY_*_WITH_TIMEOUT macros.

A wait whose result is asserted false (EXPECT_FALSE / ASSERT_FALSE) waits for
something that must not happen and is meant to run out; it is not checked here.
A signal wait whose result is thrown away waits for nothing: it is a sleep and
fails. (A process's waitForFinished is often followed by a look at its exit code
instead, so only its bound is checked; a waitForReadyRead on its own is a polling
loop's step between looks at something nothing signals, and the loop's deadline
is checked instead.)

A polling loop's own deadline (`elapsed() < N` beside the loop's condition, or a
QDeadlineTimer built from a literal) is held to the same bound.

Comments and string literals are not checked.

Usage: check-wait-bounds.py [root ...]   (default: tests bench)
Exit status 0 when every bound holds, 1 otherwise, 2 on a bad argument.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import code_only, source_files  # noqa: E402

MIN_BOUND_MS = 600_000
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")

WAIT_CALL = re.compile(
    r"(?:\.|->|::|\b)(wait|waitFor(?:Finished|Started|ReadyRead|BytesWritten|Connected|"
    r"Disconnected|NewConnection)|qWaitFor|QTRY_[A-Z_]+_WITH_TIMEOUT)\s*\("
)
INTEGER = re.compile(r"^-?\d[\d']*$")
IDENTIFIER = re.compile(r"^[A-Za-z_]\w*$")
# A bound named by a constant of the same file: `constexpr int kHangMs = 300'000;`.
NAMED_BOUND = re.compile(
    r"\b(?:constexpr|const)\s+(?:static\s+)?(?:int|long|long long|qint64|std::int64_t|int64_t|auto)\s+"
    r"([A-Za-z_]\w*)\s*(?:=\s*|\{\s*)(-?\d[\d']*)\s*\}?\s*;"
)
# Hand-made deadlines on a polling loop: `while (!done && timer.elapsed() < 20'000)`
# and `QDeadlineTimer deadline(60'000)`.
DEADLINE = re.compile(r"&&\s*[\w.>-]*elapsed\(\)\s*<\s*(\d[\d']*)(?=\s*(?:\)|&&|\|\||;))|\bQDeadlineTimer\s+\w+\s*[({]\s*(\d[\d']*)\s*[)}]")


def arguments(text, open_paren):
    """The top-level arguments of the call whose '(' is at open_paren, and the
    index just past its ')', or None when the call is not closed."""
    depth = 0
    start = open_paren + 1
    args = []
    for i in range(open_paren, len(text)):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append(text[start:i].strip())
                return args, i + 1
        elif c == "," and depth == 1:
            args.append(text[start:i].strip())
            start = i + 1
    return None


def statement_start(text, pos):
    """Where the statement holding pos begins (after the previous ';', '{' or '}')."""
    i = pos - 1
    while i >= 0 and text[i] not in ";{}":
        i -= 1
    return i + 1


def violations(root):
    found = []
    for rel, path in source_files(root, SOURCE_SUFFIXES):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = code_only(f.read())
        named = {}
        for constant in NAMED_BOUND.finditer(text):
            named.setdefault(constant.group(1), []).append((constant.group(2), constant.start(2)))
        for match in WAIT_CALL.finditer(text):
            call = match.group(1)
            parsed = arguments(text, match.end() - 1)
            if parsed is None:
                continue
            args, end = parsed
            if not args:
                continue
            literal, literal_at = args[-1], None
            if IDENTIFIER.match(literal) and len(named.get(literal, [])) == 1:
                # The constant's value is the bound; its definition is what to change.
                literal, literal_at = named[literal][0]
            if not INTEGER.match(literal):
                continue
            if call == "qWaitFor" or call.startswith("QTRY_"):
                if len(args) < 2:
                    continue
            elif len(args) != 1:
                # wait(mutex, ms) on a condition, and other shapes, are not test waits.
                continue
            bound = int(literal.replace("'", ""))
            line = text.count("\n", 0, match.start()) + 1
            # What the statement says before the call, without the call's receiver.
            head = re.sub(r"[\w:\[\]]+\s*$", "", text[statement_start(text, match.start()):match.start()]).strip()
            if re.search(r"\b(EXPECT_FALSE|ASSERT_FALSE)\s*\($", head):
                continue
            after = text[end:end + 2].lstrip()
            alone = head == "" and after.startswith(";")
            if call == "waitForReadyRead" and after.startswith(";") and (alone or re.match(r"(while|for)\b", head)):
                # A polling loop's step (reading what comes meanwhile); the loop's
                # own deadline is what is held to the bound.
                continue
            discarded = call == "wait" and alone
            if discarded and bound != -1:
                found.append((rel, line, f"{call}({args[-1]}) waits and ignores what it waited for: "
                                         "wait for the condition, with a bound only a fault reaches", None))
            elif bound != -1 and bound < MIN_BOUND_MS:
                if literal_at is None:
                    literal_at = text.rfind(literal, match.end(), end)
                named_as = "" if literal == args[-1] else f" ({args[-1]})"
                found.append((rel, line, f"{call} bounded by {literal} ms{named_as}; a loaded machine reaches "
                                         f"that: use at least {MIN_BOUND_MS:,} ms".replace(",", "'"),
                              (literal_at, literal_at + len(literal))))
        for match in DEADLINE.finditer(text):
            literal = match.group(1) or match.group(2)
            if int(literal.replace("'", "")) < MIN_BOUND_MS:
                line = text.count("\n", 0, match.start()) + 1
                at = match.start(1) if match.group(1) else match.start(2)
                found.append((rel, line, f"deadline of {literal} ms; a loaded machine reaches that: "
                                         f"use at least {MIN_BOUND_MS:,} ms".replace(",", "'"),
                              (at, at + len(literal))))
    return found


def main(argv):
    roots = argv[1:] or ["tests", "bench"]
    for root in roots:
        if not os.path.isdir(root):
            print(f"check-wait-bounds: no folder {root}", file=sys.stderr)
            return 2
    found = [(root, v) for root in roots for v in violations(root)]
    for root, (rel, line, why, _) in found:
        print(f"{os.path.join(root, rel)}:{line}: {why}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
