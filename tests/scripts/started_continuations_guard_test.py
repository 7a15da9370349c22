#!/usr/bin/env python3
"""The started-continuations check fails on each planted `FutureThen::on` that
attaches to work its own function started, and passes on `onLater`, on futures
that came from elsewhere, on a starter in another function, on a line that says
why running at once is right, and on comments and strings."""

import os
import subprocess
import sys
import unittest

from guard_harness import SOURCE_ROOT, run_script, check_each_case

CHECK = os.path.join(SOURCE_ROOT, "scripts", "check-started-continuations.py")


def run_check(*roots):
    return run_script(CHECK, *roots)


def body(text):
    """`text` as the body of a function defined the house way."""
    return "void Panel::go()\n{\n" + text + "}\n"


# Every case: the file, its text, whether the check accepts it.
CASES = [
    # The future is a starter's call.
    ("Views/Panels/Scan.cpp", body("    FutureThen::on(m_jobs.start(work), this, [this] { m_busy = false; });\n"), False),
    ("App/Editor/Agent.cpp", body("    FutureThen::on(agent.applyIntent(intent), this, [](auto) {});\n"), False),
    ("AI/Director/Run.cpp", body("    return FutureThen::on(m_runner.runStage(id), ctx, [](auto) {});\n"), False),
    ("Core/Store/Scan.cpp", body("    FutureThen::on(m_analyzer(id, path), this, [](auto) {});\n"), False),
    ("Core/Engine/Cache.cpp", body("    FutureThen::on(m_builder(t, a), ctx, [](auto) {});\n"), False),
    ("App/Editor/Text.cpp", body("    FutureThen::on(parser().parse(text, c), this, [](auto) {});\n"), False),
    ("App/Editor/Clip.cpp", body("    FutureThen::on(VideoFrameAnalyzer::analyze(p, c), this, [](auto) {});\n"), False),
    # A call spread over lines, and spaces around the scope.
    ("App/Editor/Sync.cpp", body("    FutureThen :: on(\n        m_jobs.start([] { return 1; }),\n"
                                 "        ctx, [](int) {});\n"), False),
    # The future is a variable the same function took from a starter.
    ("App/Editor/Sync.cpp", body("    auto job = m_session.jobs().start([s](JobContext& c) {\n        c.setProgress(1);\n"
                                 "        return s;\n    });\n    m_busy = true;\n"
                                 "    FutureThen::on(job.future(), ctx, [this](auto) { m_busy = false; });\n"), False),
    ("App/Editor/Sync.cpp", body("    QFuture<int> done = run(x);\n    FutureThen::on(std::move(done), ctx, [](int) {});\n"), False),
    # Fine: a later turn.
    ("Views/Panels/Scan.cpp", body("    FutureThen::onLater(m_jobs.start(work), this, [this] { m_busy = false; });\n"), True),
    # Fine: the future came from elsewhere, or from a call that starts nothing here.
    ("Views/Panels/Scan.cpp", body("    FutureThen::on(m_tail, ctx, [] {});\n"), True),
    ("Views/Panels/Scan.cpp", body("    auto part = prepare(request);\n    FutureThen::on(part, ctx, [](auto) {});\n"), True),
    ("Views/Panels/Scan.cpp", body("    FutureThen::on(graphs(t, s), ctx, [](auto) {});\n"), True),
    # Fine: the variable was taken from a starter in another function.
    ("Views/Panels/Scan.cpp", "void Panel::begin()\n{\n    auto job = m_jobs.start(work);\n}\n\n"
                              + body("    FutureThen::on(job.future(), ctx, [](auto) {});\n"), True),
    # Fine: the continuation says why running at once is right.
    ("Views/Panels/Scan.cpp", body("    // runs at once: the cached result is what the caller asked for\n"
                                   "    FutureThen::on(m_jobs.start(work), this, [] {});\n"), True),
    ("Views/Panels/Scan.cpp", body("    FutureThen::on(m_jobs.start(work), this, [] {}); // runs at once: nothing listens\n"), True),
    # A mark without a reason says nothing.
    ("Views/Panels/Scan.cpp", body("    // runs at once:\n    FutureThen::on(m_jobs.start(work), this, [] {});\n"), False),
    # Fine: comments and strings.
    ("Views/Panels/Scan.cpp", body("    // never FutureThen::on(m_jobs.start(work), ...) here\n"), True),
    ("Views/Panels/Scan.cpp", body('    const char* s = "FutureThen::on(m_jobs.start(w), c, f)";\n'), True),
    # The continuations' own home handles a finished future itself.
    ("Platform/Foundation/JobSlot.h", body("    FutureThen::on(m_pool.start(work), ctx, [] {});\n"), True),
]


class StartedContinuationsCheck(unittest.TestCase):
    def test_each_case_alone(self):
        check_each_case(self, run_check, CASES)

    def test_the_repository_passes(self):
        result = subprocess.run([sys.executable, CHECK, "src"], cwd=SOURCE_ROOT, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_missing_folder_is_an_error(self):
        self.assertEqual(run_check(os.path.join(SOURCE_ROOT, "no-such-folder")).returncode, 2)


if __name__ == "__main__":
    unittest.main()
