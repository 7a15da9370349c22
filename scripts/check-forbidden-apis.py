#!/usr/bin/env python3
"""Fails when code outside src/Platform/Foundation names QThreadPool, QPromise or
waitForDone, starts a thread of its own (std::thread, std::jthread, std::async,
QThread::create, a new QThread), or attaches a continuation with QFuture's then()
or unwrap().

Long work goes through JobRegistry (a store holds a JobSlot): progress, cancel,
results on the main thread, nothing delivered to a requester that is gone, and
every job joined when the application shuts down. A private QThreadPool or
QPromise bypasses all of that, and waitForDone() blocks whoever calls it: on the
GUI thread, in a destructor, that is a stall. A thread of its own is worse: nothing
cancels it at shutdown, and a detached one outlives the objects it works on. Platform/Foundation owns the pools
(WorkPools) and the job types, so it alone may use them.

With this platform's Qt, a continuation attached by then() while its work is
finishing on another thread can run with a moved-from promise and crash;
FutureThen (Platform/Foundation) watches the future instead, so continuations go
through FutureThen::on, FutureThen::after and FutureThen::flatten.

Comments and string literals are not checked, so a comment may name the rule.

Usage: check-forbidden-apis.py [root ...]   (default: src bench)
Each root is a source tree whose paths are read relative to it; the repository's
src/ is the root whose Platform/Foundation is allowed.
Exit status 0 when nothing forbidden is found, 1 otherwise, 2 on a bad argument.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import code_only, source_files  # noqa: E402

FORBIDDEN = re.compile(
    r"\b(QThreadPool|QPromise|waitForDone)\b|\.(then|unwrap)\s*\("
    r"|\b(std\s*::\s*(?:j?thread|async))\b(?!\s*::)|\b(QThread\s*::\s*create)\b|\b(new\s+QThread)\b(?!\w)"
    # Other doors to a thread: Qt's concurrent runner, POSIX threads, a QThread made
    # by value, by a smart pointer or as a subclass.
    r"|\b(QtConcurrent)\b|\b(pthread_create|thrd_create)\s*\("
    r"|\b(make_(?:unique|shared)\s*<\s*QThread\s*>)"
    r"|(?:^\s*|[;{(,]\s*|\bstatic\s+|\bmutable\s+)(QThread\s+[A-Za-z_]\w*\s*(?:[;{(=]|$))"
    r"|(:\s*(?:public|protected|private)?\s*QThread\b)(?!\s*::)"
)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")

# The home of the pools and the job types.
ALLOWED_FOLDER = "Platform/Foundation/"

# Files that keep a pool of their own, each with the reason.
EXCEPTIONS = {
    # The viewer's real-time decoders: one thread each that must start a frame or a
    # block of sound at once, never behind analyses or exports queued on the shared
    # pools. Each stops at its next frame when asked, so joining it is short.
    "Media/Viewer/ViewerPlayer.h": "real-time video decoder thread",
    "Media/Viewer/ViewerPlayer.cpp": "real-time video decoder thread",
    "Media/Viewer/ViewerAudio.h": "real-time audio decoder thread",
    "Media/Viewer/ViewerAudio.cpp": "real-time audio decoder thread",
    # The HTTP client's one network thread, owned by the client and stopped and
    # joined in its destructor: replies keep pace with the network however busy
    # the calling thread is.
    "Platform/Net/HttpClient.cpp": "the HTTP client's network thread",
    # The benchmark harness runs the peers' processes side by side, each waited for
    # by a thread of its own that is joined before the measurement returns.
    "BenchHarness.cpp": "the benchmark harness's process waiters",
}

def violations(root):
    found = []
    for rel, path in source_files(root, SOURCE_SUFFIXES):
        if rel.startswith(ALLOWED_FOLDER) or rel in EXCEPTIONS:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = code_only(f.read())
        for number, line in enumerate(text.split("\n"), 1):
            for m in FORBIDDEN.finditer(line):
                name = m.group(1) or (m.group(2) and m.group(2) + "()") or re.sub(r"\s+", " ", m.group(0).strip(";{(,= "))
                found.append(f"{root}/{rel}:{number}: uses {name}")
    return found


def main(argv):
    roots = argv[1:] or ["src", "bench"]
    missing = [r for r in roots if not os.path.isdir(r)]
    if missing:
        print("check-forbidden-apis: no such folder: " + ", ".join(missing), file=sys.stderr)
        return 2
    found = [v for root in roots for v in violations(root)]
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} use(s) of QThreadPool, QPromise, waitForDone, a thread of its own, then() or unwrap() outside "
              "Platform/Foundation; start the work through JobRegistry (a store holds a JobSlot) and attach "
              "continuations with FutureThen, see scripts/check-forbidden-apis.py.")
        return 1
    print("no forbidden thread APIs")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
