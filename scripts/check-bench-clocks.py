#!/usr/bin/env python3
"""Lists every goal the benchmarks judge with the clock it is judged on, and fails
when one is judged on the wall clock.

A verdict must hold on a loaded machine: another program sharing the cores
lengthens every wall-clock figure of ours, so a goal judged by the wall clock
follows the machine's load rather than our work. Goals are judged on CPU time
(of the process, or of the thread that does the work, such as the GUI thread's
own time over a stall) or on counts (instructions, frames, bytes, decibels);
the wall-clock figure is printed beside the verdict, second.

Read from the benchmarks themselves: every call of judgeAtMost and
judgeRoundsAtMost, and every comparison goal (`{peer, measure, atMost}` handed to
printComparison). A goal's clock comes from the figure it judges: the names in
the figure's expression are followed through the file to what they were made
from (assignments, initialisations, the functions that return them, and where the
figure is a parameter of the function that judges it, what that function's callers
hand it), up to the clock readers below. A goal whose text or unit names the wall clock ("wall ms
<= 150"), or whose figure comes from a wall-clock reader and from no CPU-time
reader, is judged on the wall clock and fails. A figure made from both is
judged on CPU time only when its expression names the CPU figure itself
(`cpuMs`, not a mix).

A few goals are about elapsed time itself and stay on the wall clock, each named
below with its reason (WALL_GOALS); a name there that no longer matches a goal on
the wall clock fails too, so the list only shrinks.

Usage: check-bench-clocks.py [--list] [root]   (default root: bench)
--list prints every goal with its clock. Exit status 0 when no goal is judged on
the wall clock, 1 otherwise.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import closing, code_only, source_files  # noqa: E402

# Goals on elapsed time itself: (file, the goal text's opening) -> why.
WALL_GOALS = {
    ("LiveStreamBench.cpp", "Live encode at 1080p30 6 Mbps: seconds of work per second"):
        "a live stream keeps up with real time or drops; the encoder's threads may spend more CPU than that",
    ("LocalVisionBench.cpp", "Vision trainer at the caps, shared runs"):
        "the speed-up of one search shared over every core; its CPU is the one-thread goal's",
    ("MediaEditingBench.cpp", "Source monitor random seek"):
        "a seek's latency, the decoder's threads working on it together and reading ahead",
}

JUDGE_CALL = re.compile(r"(?<![\w:])(?:(?:oryn::)?bench::)?(judgeAtMost|judgeRoundsAtMost)\s*\(")
# The measures a comparison goal may name (bench::Goal).
MEASURES = r"cpu|wall|instructions|kernel share|peak memory"
# A comparison goal: {peer, QStringLiteral("wall"), 1.2} (the measure is the second field).
COMPARISON_GOAL = re.compile(
    r"(?:bench::Goal\s*)?\{\s*[^{},;]+?,\s*(?:QStringLiteral\(\s*\"(%s)\"\s*\)|u\"(%s)\"_s)\s*,"
    r"\s*[\d.]+\s*\}" % ((MEASURES,) * 2)
)
# A helper with the measure as a parameter's default: `const QString& measure = QStringLiteral("wall")`.
MEASURE_DEFAULT = re.compile(r"QString\s*&\s*measure\s*=\s*QStringLiteral\(\s*\"(\w[\w ]*)\"\s*\)")

WALL_READERS = re.compile(
    r"\b(?:medianWall|wallSeconds|meanIterationMs|longestMs|nsecsElapsed|elapsed|steady_clock|"
    r"high_resolution_clock|system_clock|QElapsedTimer|currentMSecsSinceEpoch|msecsTo|CLOCK_MONOTONIC|"
    r"CLOCK_REALTIME)\b"
)
CPU_READERS = re.compile(
    r"\b(?:cpuSeconds|medianCpu|medianUser|threadCpu\w*|\w*CpuSeconds|\w*CpuMs|cpuSecondsSoFar|"
    r"longestCpuMs|longestTurnCpuMs|CLOCK_THREAD_CPUTIME_ID|CLOCK_PROCESS_CPUTIME_ID|ru_utime|ru_stime|"
    r"instructions|cpuMs|cpuNs)\b"
)
# The judged figure names the CPU figure itself.
CPU_NAME = re.compile(r"cpu|Cpu|CPU|instructions|Instructions")
WALL_TEXT = re.compile(r"\bwall\b", re.IGNORECASE)
IDENT = re.compile(r"\b[A-Za-z_]\w*\b")
KEYWORDS = {
    "double", "int", "qint64", "auto", "const", "std", "max", "min", "static_cast", "QStringLiteral",
    "bench", "oryn", "median", "size", "arg", "true", "false", "return", "if", "else", "state", "range",
}


def split_arguments(code, start, end):
    """The top-level comma-separated pieces of code[start:end], as (start, end) spans."""
    spans, depth, begin = [], 0, start
    for i in range(start, end):
        c = code[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "," and depth == 0:
            spans.append((begin, i))
            begin = i + 1
    spans.append((begin, end))
    return spans


def definitions(code, name):
    """The texts that give `name` its value in the file: `name = ...;`, `name += ...;`,
    `name{...}`, what is added to it (`name.push_back(...)`, `name << ...`), and the
    bodies of functions or lambdas called `name`."""
    texts = []
    for m in re.finditer(r"\b%s\b\s*(?:\+=|-=|=(?!=)|\{|<<|\.(?:push_back|emplace_back|append|insert)\s*\()"
                         % re.escape(name), code):
        start = m.end()
        end = code.find(";", start)
        texts.append(code[start:end if end >= 0 else len(code)])
    for m in re.finditer(r"\b%s\s*\([^;{}]*\)\s*(?:const\s*)?(?:->\s*[\w:<>]+\s*)?\{" % re.escape(name), code):
        brace = m.end() - 1
        texts.append(code[brace:closing(code, brace, "{}") + 1])
    # A structured binding or a lambda's result: `const auto [a, name] = ...;`.
    for m in re.finditer(r"\[[^\]]*\b%s\b[^\]]*\]\s*=" % re.escape(name), code):
        end = code.find(";", m.end())
        texts.append(code[m.end():end if end >= 0 else len(code)])
    return texts


def readers_of(text):
    """The clock readers `text` names itself: a set of "wall" and "cpu"."""
    found = set()
    if WALL_READERS.search(text):
        found.add("wall")
    if CPU_READERS.search(text):
        found.add("cpu")
    return found


def function_bodies(code, name):
    """The bodies of the functions called `name` in `code`."""
    texts = []
    for m in re.finditer(r"\b%s\s*\([^;{}]*\)\s*(?:const\s*)?(?:->\s*[\w:<>]+\s*)?\{" % re.escape(name), code):
        brace = m.end() - 1
        texts.append(code[brace:closing(code, brace, "{}") + 1])
    return texts


def nearest_readers(code, expression, depth=5, elsewhere=""):
    """The clock readers nearest to `expression`: those it names itself, else those
    of the texts that give its names their values, and so on outwards; the first
    step that names any decides (a figure made from a CPU reading is CPU time even
    when the case's set-up, further out, reads the wall clock)."""
    seen = set()
    level = [expression]
    for _ in range(depth + 1):
        found = set()
        for text in level:
            found |= readers_of(text)
        if found:
            return found
        following = []
        for text in level:
            for name in IDENT.findall(text):
                if name in seen or name in KEYWORDS:
                    continue
                seen.add(name)
                found_here = definitions(code, name)
                # A function the file calls but does not define (a stopwatch in a
                # shared helper) is read where it is defined.
                if not found_here and elsewhere and re.search(r"\b%s\s*\(" % re.escape(name), text):
                    found_here = function_bodies(elsewhere, name)
                following.extend(found_here)
        if not following:
            break
        level = following
    return set()


# Units whose figure is a count, a size or a picture's or sound's fidelity, never a clock.
COUNT_UNIT = re.compile(r'^\s*(?:QStringLiteral\(\s*|u)"(?:dB|code values|frames|MB|bytes|lines|%)"')


# Units of time: a figure in one of them that no clock reader can be traced to is
# taken for the wall clock, never for a count.
TIME_UNIT = re.compile(r'^\s*(?:QStringLiteral\(\s*|u)"(?:ms|s|sec|seconds|min|minutes|µs|us|ns)\b')


def clock_of(code, text, value, unit_text, everywhere="", untraced_time_is_wall=True):
    """The clock a goal is judged on: "wall", "cpu" or "count". Names the goal's file
    does not give a value are followed through `everywhere` (every file read), so a
    stopwatch kept in another file is still found."""
    if WALL_TEXT.search(text) or WALL_TEXT.search(unit_text.split("(")[0]):
        return "wall"
    if COUNT_UNIT.match(unit_text):
        return "count"
    found = nearest_readers(code, value, elsewhere=everywhere)
    if "cpu" in found and ("wall" not in found or CPU_NAME.search(value)):
        return "cpu"
    if "wall" in found or (untraced_time_is_wall and not found and TIME_UNIT.match(unit_text)):
        return "wall"
    return "count"


FUNCTION = re.compile(r"\b([A-Za-z_]\w*)\s*\(([^;{}()]*(?:\([^;{}()]*\)[^;{}()]*)*)\)\s*(?:const\s*)?\{")


def enclosing_function(code, pos):
    """The name and parameter names of the function whose body holds `pos`, or none."""
    found = None
    for m in FUNCTION.finditer(code, 0, pos):
        if m.group(1) in ("if", "for", "while", "switch", "catch"):
            continue
        brace = m.end() - 1
        if closing(code, brace, "{}") > pos:
            found = m
    if not found:
        return None, []
    names = []
    params = found.group(2)
    for piece in split_arguments(params, 0, len(params)):
        declaration = params[piece[0]:piece[1]].split("=")[0]
        words = IDENT.findall(declaration)
        names.append(words[-1] if words else "")
    return found.group(1), names


def caller_arguments(code, function, index):
    """The `index`th argument of every call of `function` in the file (not its definitions)."""
    texts = []
    for m in re.finditer(r"(?<![\w:.])%s\s*\(" % re.escape(function), code):
        open_at = m.end() - 1
        close = closing(code, open_at)
        after = code[close + 1:close + 40].lstrip()
        if after.startswith("{") or after.startswith("const"):
            continue  # a definition
        args = split_arguments(code, open_at + 1, close)
        if index < len(args):
            texts.append(code[args[index][0]:args[index][1]])
    return texts


def clock_through_callers(code, pos, value, text, unit, everywhere=""):
    """The clock of a goal whose figure is a parameter of the function judging it: the
    worst of the figures its callers in the file hand it ("wall" over "cpu" over
    "count"). A figure in a unit of time that neither the goal nor any caller traces
    to a clock reader is taken for the wall clock."""
    function, params = enclosing_function(code, pos)
    named = set(IDENT.findall(value))
    handed = [index for index, name in enumerate(params) if name and name in named]
    clock = clock_of(code, text, value, unit, everywhere, untraced_time_is_wall=not handed)
    arguments = [a for index in handed for a in caller_arguments(code, function, index)]
    for argument in arguments:
        found = clock_of(code, "", argument, unit, everywhere)
        if found == "wall" or (found == "cpu" and clock == "count"):
            clock = found
    if handed and not arguments and clock == "count" and TIME_UNIT.match(unit):
        clock = "wall"
    return clock


def goals_in(raw, everywhere=""):
    """Each goal of a file: (line, text, clock); `everywhere` is the code of every file
    read, where names the file does not define are followed."""
    code = code_only(raw)
    goals = []
    for m in JUDGE_CALL.finditer(code):
        # A declaration or definition, not a call.
        before = code[max(0, m.start() - 12):m.start()]
        if re.search(r"\b(?:bool|void)\s*$", before):
            continue
        open_at = m.end() - 1
        close = closing(code, open_at)
        args = split_arguments(code, open_at + 1, close)
        if len(args) < 3:
            continue
        text = " ".join(raw[args[0][0]:args[0][1]].split())
        value = code[args[1][0]:args[1][1]]
        unit = raw[args[-1][0]:args[-1][1]]
        line = code.count("\n", 0, m.start()) + 1
        goals.append((line, text, clock_through_callers(code, m.start(), value, text, unit, everywhere)))
    for m in COMPARISON_GOAL.finditer(raw):
        measure = m.group(1) or m.group(2)
        line = raw.count("\n", 0, m.start()) + 1
        clock = "wall" if measure == "wall" else ("cpu" if measure in ("cpu", "instructions") else "count")
        goals.append((line, " ".join(m.group(0).split()), clock))
    for m in MEASURE_DEFAULT.finditer(raw):
        if m.group(1) == "wall":
            line = raw.count("\n", 0, m.start()) + 1
            goals.append((line, "comparison goals default to the measure \"wall\"", "wall"))
    return goals


def wall_goal_reason(rel, text):
    """The reason a goal stays on the wall clock, and its key in WALL_GOALS; none when
    it is not listed."""
    name = os.path.basename(rel)
    for (file, opening), why in WALL_GOALS.items():
        if file == name and opening in text:
            return why, (file, opening)
    return None, None


def main(argv):
    listing = "--list" in argv
    roots = [a for a in argv[1:] if a != "--list"] or ["bench"]
    failures = 0
    used = set()
    seen = set()
    files = []
    for root in roots:
        for rel, path in source_files(root, (".cpp", ".h")):
            with open(path, encoding="utf-8") as f:
                files.append((root, rel, f.read()))
    # A figure may be made in another file (a stopwatch in a shared helper).
    everywhere = "\n".join(code_only(raw) for _, _, raw in files)
    for root, rel, raw in files:
        seen.add(os.path.basename(rel))
        for line, text, clock in goals_in(raw, everywhere):
            why, key = wall_goal_reason(rel, text) if clock == "wall" else (None, None)
            if why:
                used.add(key)
                if listing:
                    print(f"{root}/{rel}:{line}: wall ({why}): {text}")
            elif clock == "wall":
                failures += 1
                print(f"{root}/{rel}:{line}: judged on the wall clock: {text}\n"
                      "    judge CPU time (of the process, or of the thread doing the work) or a count, "
                      "and print the wall-clock figure beside it")
            elif listing:
                print(f"{root}/{rel}:{line}: {clock}: {text}")
    for key in sorted(k for k in set(WALL_GOALS) - used if k[0] in seen):
        failures += 1
        print(f"{key[0]}: no goal on the wall clock opens \"{key[1]}\" any more: take it out of WALL_GOALS")
    if failures:
        print(f"{failures} goal(s) judged on the wall clock")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
