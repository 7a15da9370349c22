#!/usr/bin/env python3
"""Fails when a test or benchmark waits for something with a bound a busy machine
can reach.

A test that waits for a signal, a process or a condition stops waiting as soon as
it arrives; its bound exists only to turn a hang into a failure. A bound of a few
seconds turns a loaded machine into a failure instead: on a two-core CI runner
beside other work, exports, analyses and process starts have taken over a minute.
So every such wait is bounded by at least MIN_BOUND_MS, or by nothing at all
(-1, where CTest's own timeout catches the hang).

Checked calls, with the bound as their last argument: QSignalSpy::wait,
QProcess/QIODevice/QLocalSocket waitFor*, QTest::qWaitFor and the
QTRY_*_WITH_TIMEOUT macros. A bound is held by its value, whatever carries it: a
literal, a constant of the file or of any header of the tree (named through any
namespace), an expression of those, or a std::chrono duration.

A wait whose result is asserted false (EXPECT_FALSE / ASSERT_FALSE) waits for
something that must not happen and is meant to run out; it is not checked here.
A signal wait whose result is thrown away waits for nothing: it is a sleep and
fails. (A process's waitForFinished is often followed by a look at its exit code
instead, so only its bound is checked; a waitForReadyRead on its own is a polling
loop's step between looks at something nothing signals, and the loop's deadline
is checked instead.)

A polling loop's own deadline (`elapsed() < N` beside the loop's condition, a
QDeadlineTimer built from a literal, or a std::chrono clock's `now() + d` and
`now() - start < d`, by any alias of the clock) is held to the same bound.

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
# A bound named by a constant: `constexpr int kHangMs = 300'000;`, also when its
# value is an expression of literals, other constants and std::chrono durations
# (`constexpr auto kWait = 2 * kSecond;`, `const std::chrono::milliseconds kWait{2000};`).
NAMED_BOUND = re.compile(
    r"\b(?:constexpr|const)\s+(?:static\s+)?(?:inline\s+)?"
    r"(?:int|long|long long|qint64|std::int64_t|int64_t|auto|(?:std::)?chrono::\w+)\s+"
    r"([A-Za-z_]\w*)\s*(?:=\s*([^;{}]+?)|\{\s*([^;{}]+?)\s*\})\s*;"
)
# What a duration's unit is worth in milliseconds.
CHRONO_UNITS = {"milliseconds": 1, "seconds": 1000, "minutes": 60_000, "hours": 3_600_000}
CHRONO_SUFFIXES = {"ms": 1, "s": 1000, "min": 60_000, "h": 3_600_000}
# Hand-made deadlines on a polling loop: `while (!done && timer.elapsed() < 20'000)`
# and `QDeadlineTimer deadline(60'000)`.
DEADLINE = re.compile(r"&&\s*[\w.>-]*elapsed\(\)\s*<\s*(\d[\d']*)(?=\s*(?:\)|&&|\|\||;))|\bQDeadlineTimer\s+\w+\s*[({]\s*(\d[\d']*)\s*[)}]"
                      r"|\bhasExpired\s*\(\s*(\d[\d']*)\s*\)")
# A deadline or a time limit on a real clock: `steady_clock::now() + 5s`, and
# `Clock::now() - start < std::chrono::seconds(5)` (through an alias of the clock too).
CLOCK_ALIAS = re.compile(r"\busing\s+([A-Za-z_]\w*)\s*=\s*(?:::)?(?:std\s*::\s*)?(?:chrono\s*::\s*)?"
                         r"(?:steady|system|high_resolution)_clock\s*;")
CLOCK_DEADLINE = r"\b(?:{clocks})\s*::\s*now\s*\(\s*\)\s*(?:\+|-\s*[\w.]+\s*(?:<=?)|-\s*[\w.]+\s*\)\s*(?:<=?))\s*"
# Qt's waiting macros that take its default of 5 s.
DEFAULT_BOUND = re.compile(r"\b(QTRY_(?:VERIFY2?|COMPARE))\s*\(")
# The one bound tests share (tests/support/TestSupport.h); a wait may also name a
# constant of its own file, whose value is checked.
SHARED_BOUND = "oryn::test::kHangBoundMs"
SHARED_BOUND_NAME = re.compile(r"(?:(?:::)?(?:oryn::)?test::)?kHangBoundMs")
# A bound that is not a literal but reads like a time: a name or expression.
BOUND_LIKE = re.compile(r"[A-Za-z_]")
SPY = re.compile(r"\bQSignalSpy\s*[&*]?\s*([A-Za-z_]\w*)\s*[({;,=)]")


def spies_named(text):
    """The names this file gives to QSignalSpy objects, references and pointers."""
    return {m.group(1) for m in SPY.finditer(text)}


RECEIVER = re.compile(r"([A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)?(?:\.|->)\s*$")


def receiver_is_spy(text, call_at, spies):
    """Whether the object `wait` is called on at `call_at` is a signal spy: one this
    file declares, or one named like a spy (a fixture's member)."""
    m = RECEIVER.search(text[max(0, call_at - 200):call_at])
    return bool(m) and (m.group(1) in spies or "spy" in m.group(1).lower())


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


# A helper's own bound, given as its parameter's default: `bool finish(int ms = 30'000)`.
PARAMETER_DEFAULT = re.compile(
    r"[(,]\s*(?:const\s+)?(?:int|long|long long|qint64|std::int64_t|int64_t)\s+([A-Za-z_]\w*)\s*=\s*"
    r"(-?\d[\d']*|(?:(?:::)?(?:oryn::)?test::)?kHangBoundMs)\s*(?=[,)])"
)


def named_bounds(text):
    """name -> [(expression, position)] for the constants and parameter defaults `text`
    defines; the expression is a literal, or what value() can work out."""
    named = {}
    for pattern in (NAMED_BOUND, PARAMETER_DEFAULT):
        for constant in pattern.finditer(text):
            group = 2 if constant.group(2) is not None else 3
            value = constant.group(group).strip()
            if SHARED_BOUND_NAME.fullmatch(value):
                value = str(MIN_BOUND_MS)
            named.setdefault(constant.group(1), []).append((value, constant.start(group)))
    return named


def shared_bounds(roots):
    """name -> set of expressions for the constants every header under `roots`
    defines, so a wait bounded by a fixture's constant is held to that constant's
    value, whatever namespace it is named through."""
    shared = {}
    for root in roots:
        for _, path in source_files(root, (".h", ".hpp")):
            with open(path, encoding="utf-8", errors="replace") as f:
                for name, values in named_bounds(code_only(f.read())).items():
                    shared.setdefault(name, set()).update(v for v, _ in values)
    return shared


QUALIFIED = re.compile(r"(?:::)?(?:[A-Za-z_]\w*::)*([A-Za-z_]\w*)")
CHRONO_CALL = re.compile(r"(?:(?:::)?std::)?(?:chrono::)?(milliseconds|seconds|minutes|hours)\s*[({]")
CHRONO_LITERAL = re.compile(r"(\d[\d']*)(ms|min|s|h)\b")


def value(expression, named, shared, depth=0):
    """The milliseconds `expression` stands for, or None when it is no constant the
    check can read: integer literals, constants of the file or of a header (by their
    own name, whatever namespace or class names them) and std::chrono durations,
    joined by + - * / and parentheses."""
    if depth > 8:
        return None
    text = expression.strip()
    text = re.sub(r"\bstatic_cast\s*<[^<>]*>\s*", "", text)
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c.isspace():
            i += 1
            continue
        m = CHRONO_LITERAL.match(text, i)
        if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            out.append(str(int(m.group(1).replace("'", "")) * CHRONO_SUFFIXES[m.group(2)]))
            i = m.end()
            continue
        m = CHRONO_CALL.match(text, i)
        if m:
            inner = arguments(text, m.end() - 1)
            if inner is None or len(inner[0]) != 1:
                return None
            count = value(inner[0][0], named, shared, depth + 1)
            if count is None:
                return None
            out.append(f"({count}*{CHRONO_UNITS[m.group(1)]})")
            i = inner[1]
            continue
        m = re.compile(r"\d[\d']*[uUlL]*").match(text, i)
        if m:
            out.append(m.group(0).rstrip("uUlL").replace("'", ""))
            i = m.end()
            continue
        m = QUALIFIED.match(text, i)
        if m and m.group(0):
            name = m.group(1)
            if SHARED_BOUND_NAME.fullmatch(m.group(0)) or name == "kHangBoundMs":
                found = MIN_BOUND_MS
            else:
                candidates = [v for v, _ in named.get(name, [])] or sorted(shared.get(name, ()))
                if len(set(candidates)) != 1:
                    return None
                found = value(candidates[0], named, shared, depth + 1)
                if found is None:
                    return None
            out.append(f"({found})")
            i = m.end()
            continue
        if c in "+-*/()":
            out.append(c)
            i += 1
            continue
        return None
    expression = "".join(out)
    if not expression or not re.fullmatch(r"[\d+\-*/() ]+", expression):
        return None
    try:
        return int(eval(expression.replace("/", "//"), {"__builtins__": {}}, {}))  # digits and operators only
    except (SyntaxError, ZeroDivisionError, ValueError):
        return None


def operand(text, at):
    """The expression that starts at `at`, up to the ';', ',' or unmatched ')' ending it."""
    depth = 0
    for i in range(at, len(text)):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                return text[at:i].strip()
            depth -= 1
        elif c in ";," and depth == 0:
            return text[at:i].strip()
        elif text.startswith("&&", i) or text.startswith("||", i):
            if depth == 0:
                return text[at:i].strip()
    return text[at:].strip()


def clock_deadlines(text, named, shared):
    """(line, why, span) for each deadline on a real clock shorter than the bound."""
    clocks = ["(?:std\\s*::\\s*)?(?:chrono\\s*::\\s*)?(?:steady|system|high_resolution)_clock"]
    clocks += [re.escape(alias) for alias in CLOCK_ALIAS.findall(text)]
    found = []
    for m in re.finditer(CLOCK_DEADLINE.format(clocks="|".join(clocks)), text):
        expression = operand(text, m.end())
        worth = value(expression, named, shared)
        line = text.count("\n", 0, m.start()) + 1
        if worth is None:
            found.append((line, f"deadline on a real clock of {expression}, a time this check cannot read; use "
                                f"{SHARED_BOUND} (at least {MIN_BOUND_MS:_} ms)".replace("_", "'"), None))
        elif worth < MIN_BOUND_MS:
            found.append((line, f"deadline on a real clock of {worth} ms ({expression}); a loaded machine reaches "
                                f"that: use at least {MIN_BOUND_MS:_} ms".replace("_", "'"), None))
    return found


def violations(root, shared=None):
    found = []
    shared = shared or {}
    for rel, path in source_files(root, SOURCE_SUFFIXES):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = code_only(f.read())
        named = named_bounds(text)
        spies = spies_named(text)
        for match in WAIT_CALL.finditer(text):
            call = match.group(1)
            parsed = arguments(text, match.end() - 1)
            if parsed is None:
                continue
            args, end = parsed
            if not args:
                continue
            line = text.count("\n", 0, match.start()) + 1
            if call == "qWaitFor" and len(args) == 1:
                found.append((rel, line, "qWaitFor without a bound waits Qt's default 5 s; a loaded machine "
                                         f"reaches that: pass {SHARED_BOUND}", None))
                continue
            literal, literal_at = args[-1], None
            if IDENTIFIER.match(literal) and len(named.get(literal, [])) == 1 and INTEGER.match(named[literal][0][0]):
                # The constant's value is the bound; its definition is what to change.
                literal, literal_at = named[literal][0]
            elif not INTEGER.match(literal) and not SHARED_BOUND_NAME.fullmatch(literal):
                # A bound carried by a name (of this file, of a header, through any
                # namespace) or an expression is held to the value it stands for.
                worth = value(literal, named, shared)
                if worth is not None:
                    literal = str(worth)
            if call == "qWaitFor" or call.startswith("QTRY_"):
                if len(args) < 2:
                    continue
            elif len(args) != 1:
                # wait(mutex, ms) on a condition, and other shapes, are not test waits.
                continue
            if not INTEGER.match(literal):
                if not SHARED_BOUND_NAME.fullmatch(literal) and BOUND_LIKE.search(literal) and call != "wait":
                    found.append((rel, line, f"{call} bounded by {literal}, a value this file does not define; "
                                             f"bound it by {SHARED_BOUND} or a constant of its own", None))
                elif call == "wait" and BOUND_LIKE.search(literal) and receiver_is_spy(text, match.start(1), spies):
                    found.append((rel, line, f"wait({literal}) on a signal spy bounded by a value this file does not "
                                             f"define; bound it by {SHARED_BOUND} or a constant of its own", None))
                continue
            bound = int(literal.replace("'", ""))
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
        for match in DEFAULT_BOUND.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            found.append((rel, line, f"{match.group(1)} waits Qt's default 5 s; a loaded machine reaches that: use "
                                     f"{match.group(1)}_WITH_TIMEOUT with {SHARED_BOUND}", None))
        for match in re.finditer(r"\b([A-Za-z_]\w*)\s*(?:\.|->)\s*wait\s*\(\s*\)", text):
            if match.group(1) in spies:
                line = text.count("\n", 0, match.start()) + 1
                found.append((rel, line, f"{match.group(1)}.wait() on a signal spy waits Qt's default 5 s; a loaded "
                                         f"machine reaches that: pass {SHARED_BOUND}", None))
        for line, why, span in clock_deadlines(text, named, shared):
            found.append((rel, line, why, span))
        for match in DEADLINE.finditer(text):
            group = 1 if match.group(1) else 2 if match.group(2) else 3
            literal = match.group(group)
            if int(literal.replace("'", "")) < MIN_BOUND_MS:
                line = text.count("\n", 0, match.start()) + 1
                at = match.start(group)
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
    shared = shared_bounds(roots)
    found = [(root, v) for root in roots for v in violations(root, shared)]
    for root, (rel, line, why, _) in found:
        print(f"{os.path.join(root, rel)}:{line}: {why}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
