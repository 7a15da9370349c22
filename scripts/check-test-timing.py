#!/usr/bin/env python3
"""Fails when a test sleeps, waits for wall-clock time or reads the machine's core count.

A test that sleeps hopes that the work it started is done by the time it wakes;
on a loaded two-core runner it is not, and on a fast machine the sleep is wasted.
A test waits for the event it needs instead: a signal, the job's end, a fake
clock it advances. Work inside a test that must wait for the test (a worker
held until it is cancelled) waits on what it waits for: `JobContext::waitUntilCancelled`,
a semaphore, a condition variable.

A test whose expectation is worked out from the machine's core count passes on
the machine it was written on and tells nothing on the others (one core skips
it, sixty-four change what it compares). A test sets the pool sizes it needs.

Sleeps: QThread::sleep/msleep/usleep, std::this_thread::sleep_for/sleep_until,
usleep, nanosleep, sleep, QTest::qSleep, and QTest::qWait with any time but 0
(which only lets the event loop turn once).
Core counts: QThread::idealThreadCount, std::thread::hardware_concurrency,
sysconf(_SC_NPROCESSORS_*), get_nprocs and nproc.

A file listed below may keep its use, each with the reason. Comments and string
literals are not checked, so a comment may name the rule.

Usage: check-test-timing.py [root ...]   (default: tests)
Exit status 0 when nothing is found, 1 otherwise, 2 on a bad argument.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import code_only, source_files  # noqa: E402

SLEEP = re.compile(
    r"\bQThread\s*::\s*(?:u|m)?sleep\s*\("
    r"|\bthis_thread\s*::\s*sleep_(?:for|until)\s*\("
    r"|(?<![\w.>:])(?:::\s*)?(?:usleep|nanosleep|sleep|clock_nanosleep)\s*\("
    r"|\bQTest\s*::\s*qSleep\s*\("
    r"|\bqWait\s*\(\s*(?!0\s*\))[^)\s]"
)
CORE_COUNT = re.compile(
    r"\bidealThreadCount\s*\(|\bhardware_concurrency\s*\(|\b_SC_NPROCESSORS_\w+|\bget_nprocs(?:_conf)?\s*\("
    r"|\bnproc\b|\bsched_getaffinity\s*\(|\bCPU_COUNT\s*\("
    # The pools' sizes start from the core count.
    r"|\b(?:computeThreads|mediaThreads)\s*\(\s*\)"
)
# An expectation on how long something took: on a loaded machine anything takes long.
# Real clocks only (an elapsed timer, a chrono clock's now()); a fake clock's is the test's own.
CLOCK_READ = r"(?:\b{timers}\s*\.\s*(?:elapsed|nsecsElapsed|hasExpired)\s*\(|\b(?:steady|system|high_resolution)_clock\s*::\s*now\s*\()"
ASSERTION = re.compile(r"\b(?:EXPECT|ASSERT)_(?:LT|LE|GT|GE|TRUE|FALSE|NEAR|EQ)\s*\(")
TIMER = re.compile(r"\bQElapsedTimer\s+([A-Za-z_]\w*)")

# Files that may sleep, each with the reason.
SLEEP_EXCEPTIONS = {
    # Workers let through step by step by the test: each looks at the test's
    # allowance beside its own cancel flag, two things no single wait covers. The
    # test waits for the states it expects; the pause is only the worker's pace.
    "Core/Services/RenderQueueTest.cpp": "a stepped worker polls the test's allowance and its cancel flag",
    "Core/Services/RenderQueueBatteryTest.cpp": "a held worker polls the test's release and its cancel flag",
    "Export/BackgroundRenderTest.cpp": "a stepped worker polls the test's allowance and its cancel flag",
}

# Files that may read the core count, each with the reason.
CORE_COUNT_EXCEPTIONS = {
    # The encoder's own choice of threads is the machine's: a one-core machine has
    # nothing to show, so the test is skipped there rather than passed.
    "Platform/Media/MovieEncoderTest.cpp": "skips where one core leaves the encoder one thread",
    # The store shows the machine's core count to the user; that count is its value.
    "Export/RenderStatusStoreTest.cpp": "the panel's shown core count is the machine's",
    # The high-performance mode is defined as one worker per core.
    "App/HubFeatures/PerformanceModeTest.cpp": "the mode's pool size is defined by the core count",
    # The renderer splits a frame over the cores left when several frames are drawn at once.
    "Core/Engine/Picture/RenderGraphRendererTest.cpp": "the renderer's split is defined by the core count",
    # Sets the pool to the size it needs and reads the size before only to put it back.
    "Media/Viewer/ViewerFramesInFlightTest.cpp": "reads the pool size only to restore it",
}


def violations(root):
    found = []
    for rel, path in source_files(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = code_only(f.read())
        timers = TIMER.findall(text)
        clock = re.compile(CLOCK_READ.format(timers="(?:" + "|".join(map(re.escape, timers)) + ")" if timers else "(?!)"))
        for number, line in enumerate(text.split("\n"), 1):
            for m in ASSERTION.finditer(line):
                if clock.search(line, m.end()):
                    found.append(f"{root}/{rel}:{number}: expects how long something took; a loaded machine "
                                 "takes longer: count the work instead, and time it in a benchmark")
                    break
            if rel not in SLEEP_EXCEPTIONS and SLEEP.search(line):
                found.append(f"{root}/{rel}:{number}: sleeps; wait for the signal, the job's end or a fake "
                             "clock instead (a held worker waits with JobContext::waitUntilCancelled)")
            if rel not in CORE_COUNT_EXCEPTIONS and CORE_COUNT.search(line):
                found.append(f"{root}/{rel}:{number}: reads the machine's core count; set the pool size the "
                             "test needs instead")
    return found


def main(argv):
    roots = argv[1:] or ["tests"]
    if any(r.startswith("-") for r in roots):
        print("usage: check-test-timing.py [root ...]", file=sys.stderr)
        return 2
    missing = [r for r in roots if not os.path.isdir(r)]
    if missing:
        print("check-test-timing: no such folder: " + ", ".join(missing), file=sys.stderr)
        return 2
    found = [v for root in roots for v in violations(root)]
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} place(s) in tests sleep or read the core count, see scripts/check-test-timing.py.")
        return 1
    print("no test sleeps or reads the core count")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
