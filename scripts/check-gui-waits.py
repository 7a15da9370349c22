#!/usr/bin/env python3
"""Fails when a store or a view blocks the GUI thread waiting for work.

Stores and views run on the GUI thread: a wait there freezes every window until
the work returns, and a wait for work that itself needs the GUI thread never
returns. They start work through a JobSlot and take its result in a continuation;
a nested event loop (QEventLoop) in a store runs other users' events in the middle
of an edit, which is a wait in disguise.

Checked, in stores and views (Core/Store, Views, Actions, TimelineCanvas, App, and
any file named like a store or a panel elsewhere):
- waitForFinished, waitForIdle, waitForDone, waitForAll;
- a future's or a job's result taken where it may not be there yet:
  result(), results(), resultAt(), resultCount() or takeResult() on something named
  like a future or a job;
- a QEventLoop, or a thread's or a semaphore's blocking wait
  (`thread.wait()`, `semaphore.acquire()`);
- the event loop turned by hand until something is done (`processEvents`,
  `QTest::qWait`, `QTest::qWaitFor`): a nested loop by another name.

Three waits are not a stall, and their line (or a comment just above it) says so:
a wait inside the work itself (in the lambda a job runs), which says `off the GUI
thread`; a result taken once the job's end was announced, which says `has already
finished`; and an object's destructor joining the short delivery of work it
cancelled, which says `joined at teardown`. Each with its reason. Comments and
string literals are not checked otherwise.

Usage: check-gui-waits.py [root ...]   (default: src)
Each root is a source tree whose paths are read relative to it.
Exit status 0 when nothing is found, 1 otherwise, 2 on a bad argument.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import code_only, marked_lines, source_files  # noqa: E402

GUI_FOLDERS = ("Core/Store/", "Views/", "Actions/", "TimelineCanvas/", "App/")
GUI_FILE = re.compile(r"(?:Store|Panel|View|Sheet|Window|Widget)\.(?:h|hpp|cpp|cc)$|\.factory\.cpp$")

BLOCKING = re.compile(
    r"\b(waitForFinished|waitForIdle|waitForDone|waitForAll)\s*\("
    r"|\b(\w*(?:[fF]uture|[jJ]ob)s?\w*(?:\(\))?)\s*(?:\.|->)\s*(result|results|takeResult)\s*\(\s*\)"
    r"|\b(\w*(?:[fF]uture|[jJ]ob)s?\w*(?:\(\))?)\s*(?:\.|->)\s*(resultAt|resultCount)\s*\("
    r"|\b(QEventLoop)\b"
    # A loop that turns the event loop itself until something is done: the same
    # nested loop as a QEventLoop, spelt by hand (QCoreApplication, qApp, QTest).
    r"|\b(processEvents|qWait|qWaitFor)\s*\("
    r"|\b(\w*(?:[tT]hread|[sS]emaphore|[gG]ate))\s*(?:\.|->)\s*(wait|acquire)\s*\("
)
MARK = re.compile(r"//[^\n]*\b(?:off the GUI thread|has already finished|joined at teardown)\b")


def is_gui_file(rel):
    return rel.startswith(GUI_FOLDERS) or bool(GUI_FILE.search(rel))


def violations(root):
    found = []
    for rel, path in source_files(root):
        if not is_gui_file(rel):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            raw = f.read()
        code = code_only(raw)
        if not BLOCKING.search(code):
            continue
        marked = marked_lines(raw.split("\n"), MARK)
        for number, line in enumerate(code.split("\n"), 1):
            if number in marked:
                continue
            for m in BLOCKING.finditer(line):
                what = m.group(1) or m.group(3) or m.group(5) or m.group(6) or m.group(7) or m.group(9)
                found.append(f"{root}/{rel}:{number}: blocks on {what}; take the result in a continuation "
                             "(JobSlot, FutureThen), or say on the line why it runs off the GUI thread")
    return found


def main(argv):
    roots = argv[1:] or ["src"]
    if any(r.startswith("-") for r in roots):
        print("usage: check-gui-waits.py [root ...]", file=sys.stderr)
        return 2
    missing = [r for r in roots if not os.path.isdir(r)]
    if missing:
        print("check-gui-waits: no such folder: " + ", ".join(missing), file=sys.stderr)
        return 2
    found = [v for root in roots for v in violations(root)]
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} blocking wait(s) in stores and views, see scripts/check-gui-waits.py.")
        return 1
    print("no store or view blocks the GUI thread")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
