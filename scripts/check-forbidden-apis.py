#!/usr/bin/env python3
"""Fails when code outside src/Platform/Foundation names QThreadPool, QPromise or
waitForDone, starts a thread of its own (std::thread, std::jthread, std::async,
QThread::create, a new QThread), or attaches a continuation with QFuture's then()
or unwrap(). The headers that start threads (<thread>, <future>, <pthread.h>,
QtConcurrent) are refused by their include too, so a thread named another way
(under `using namespace std`, through an alias) is still found; a file that
includes one for what starts no thread is listed with its reason. Nor does code
run a shell command or start a program by hand (system, popen, exec*,
posix_spawn) outside the files listed with their reason.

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

# The headers that declare a thread's start, by whatever name the code then calls
# it (`std::thread`, `thread` under `using namespace std`, an alias): a file
# outside Platform/Foundation that includes one needs a reason below.
THREAD_HEADER = re.compile(r"^[ \t]*#[ \t]*include[ \t]*<(thread|future|pthread\.h|threads\.h|QtConcurrent[/\w]*)>",
                           re.M)
# Threads named without their namespace: under `using namespace std` or a
# `using std::thread`, a `thread t(...)`, `jthread`, `async(...)`.
USING_STD = re.compile(r"\busing\s+namespace\s+std\s*;|\busing\s+std\s*::\s*(?:j?thread|async)\s*;")
BARE_THREAD = re.compile(r"(?<![\w:.>])(j?thread)\s*(?:<[^>]*>)?\s*[A-Za-z_]\w*\s*[({]|(?<![\w:.>])(async)\s*\(")
# A shell command or a program started by hand: the process runs outside every
# job, with no bound, no cancel and the user's shell in between. Programs run
# through QProcess with an argument list, never a command line.
SHELL = re.compile(r"(?<![\w.>])(?<!::)(?:::\s*)?(?:std\s*::\s*)?(system|popen|execv[pe]?|execl[pe]?|execvpe"
                   r"|posix_spawnp?)\s*\(|^[ \t]*#[ \t]*include[ \t]*<(spawn\.h)>", re.M)
DECLARATION_BEFORE = re.compile(r"(?:[&*]|\b(?!return\b|co_return\b|else\b|do\b)[A-Za-z_]\w*)\s*$")

# Files that start programs by hand, each with the reason.
SHELL_EXCEPTIONS = {
    # The benchmark runner starts its own program again as workers, side by side,
    # and waits for each: a measurement, outside the application.
    "BenchRunner.cpp": "the benchmark runner's worker processes",
}

# Files that include a thread header for something that starts no thread, each
# with the reason.
THREAD_HEADER_EXCEPTIONS = {
    # Compares the calling thread's id, to report progress from the caller only.
    "AI/Provider/LocalVisionTrainer.cpp": "reads the calling thread's id",
    # A result made once however many threads ask: a promise kept by the first.
    "Platform/Vision/VideoDenoiseKernel.cpp": "a once-made result shared through std::shared_future",
    # Stands in for the user's pauses between steps of a measured workflow.
    "InHouseWorkflowBench.cpp": "paces the measured workflow's steps",
}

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
    # The sound device's one feeding thread, owned by the output and joined in its
    # destructor: the device is fed on time however busy the main thread is.
    "Platform/Audio/AudioOutput.cpp": "the sound device's feeding thread",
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
            raw = f.read()
        text = code_only(raw)
        for m in THREAD_HEADER.finditer(raw):
            if rel not in THREAD_HEADER_EXCEPTIONS:
                number = raw.count("\n", 0, m.start()) + 1
                found.append(f"{root}/{rel}:{number}: includes <{m.group(1)}>, which starts threads")
        bare = bool(USING_STD.search(text))
        for number, line in enumerate(text.split("\n"), 1):
            for m in FORBIDDEN.finditer(line):
                name = m.group(1) or (m.group(2) and m.group(2) + "()") or re.sub(r"\s+", " ", m.group(0).strip(";{(,= "))
                found.append(f"{root}/{rel}:{number}: uses {name}")
            if bare:
                for m in BARE_THREAD.finditer(line):
                    found.append(f"{root}/{rel}:{number}: uses std::{m.group(1) or m.group(2)} (named under a using)")
            for m in SHELL.finditer(line) if rel not in SHELL_EXCEPTIONS else ():
                if m.group(1) and DECLARATION_BEFORE.search(line[:m.start()]):
                    continue  # a declaration or a member of that name, not the C library's
                found.append(f"{root}/{rel}:{number}: runs a shell command or a program by hand "
                             f"({m.group(1) or m.group(2)}); run a program through QProcess with its arguments "
                             "as a list, inside a job")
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
