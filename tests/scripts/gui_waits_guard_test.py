#!/usr/bin/env python3
"""The GUI-wait check fails on each planted blocking wait in a store, a view or a
panel factory, and passes on the same wait outside them, on a wait whose line says
why it does not stall the GUI thread, and on comments, strings and other results."""

import os
import subprocess
import sys
import tempfile
import unittest

from guard_harness import SOURCE_ROOT, write_tree, run_script, check_each_case

CHECK = os.path.join(SOURCE_ROOT, "scripts", "check-gui-waits.py")


def run_check(*roots):
    return run_script(CHECK, *roots)


# Every case: the file, its text, whether the check accepts it.
CASES = [
    ("Core/Store/Audio/MixStore.cpp", "void S::load() { m_job.future().waitForFinished(); }\n", False),
    ("Core/Store/Audio/MixStore.cpp", "int S::value() { return m_future.result(); }\n", False),
    ("Core/Store/Audio/MixStore.cpp", "auto v = job.result();\n", False),
    ("Core/Store/Audio/MixStore.cpp", "auto all = m_futures->results();\n", False),
    ("Views/Panels/Scan.cpp", "const auto first = future.resultAt(0);\n", False),
    ("Core/Store/Audio/MixStore.cpp", "if (m_future.resultCount() > 0) {}\n", False),
    ("Core/Store/Audio/MixStore.cpp", "auto v = pending.future().takeResult();\n", False),
    ("Views/Panels/Audio/Eq.cpp", "QEventLoop loop; loop.exec();\n", False),
    ("Views/Panels/Audio/Eq.cpp", "JobRegistry::shared().waitForIdle();\n", False),
    ("Actions/Apply.cpp", "WorkPools::compute().waitForDone();\n", False),
    ("App/Editor/Close.cpp", "m_thread->wait();\n", False),
    ("TimelineCanvas/Draw.cpp", "m_semaphore.acquire();\n", False),
    ("Media/Browser/BrowserStore.cpp", "m_job.waitForFinished();\n", False),
    ("Views/Panels/Media/Ingest/Ingest.factory.cpp", "job.waitForFinished();\n", False),
    ("Export/Exporter.cpp", "m_job.waitForFinished();\n", True),
    ("Media/Viewer/ViewerPlayer.cpp", "m_pool.waitForDone();\n", True),
    ("Core/Store/Audio/MixStore.cpp",
     "start([](JobContext&) { f.waitForFinished(); // off the GUI thread: the job's worker waits\n});\n", True),
    ("Core/Store/Audio/MixStore.cpp",
     "    // The job's worker waits for the graph,\n    // off the GUI thread.\n    graph.waitForFinished();\n", True),
    ("Core/Store/Audio/MixStore.cpp",
     "    // off the GUI thread\n    int x = 0;\n    graph.waitForFinished();\n", False),
    ("App/Editor/Export.cpp", "// The job has already finished.\nconst auto r = m_job.result();\n", True),
    ("App/Editor/Cuts.cpp", "// joined at teardown\nm_delivery.waitForFinished();\n", True),
    ("Core/Store/Audio/MixStore.cpp", "const auto& r = *s.result(); auto a = m_analysis.result();\n", True),
    ("Core/Store/Audio/MixStore.cpp", "// never m_job.waitForFinished() here\n", True),
    ("Core/Store/Audio/MixStore.cpp", 'const char* s = "QEventLoop";\n', True),
    ("Views/Panels/Export/Save.cpp", "if (dialog.exec() == QDialog::Accepted) {}\n", True),
    # The event loop turned by hand until the work is done.
    ("Views/Panels/Audio/Eq/ORYNEqPanel.cpp", "while (!m_done) QCoreApplication::processEvents();\n", False),
    ("Export/Render/RenderPanel.cpp", "while (busy()) qApp->processEvents();\n", False),
    ("Core/Store/Audio/MixStore.cpp", "QTest::qWaitFor([&] { return m_ready; });\n", False),
    ("Export/Exporter.cpp", "while (busy()) QCoreApplication::processEvents();\n", True),
]


class GuiWaitsCheck(unittest.TestCase):
    def test_each_case_alone(self):
        check_each_case(self, run_check, CASES)

    def test_the_repository_passes(self):
        result = subprocess.run([sys.executable, CHECK, "src"], cwd=SOURCE_ROOT, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_missing_folder_is_an_error(self):
        self.assertEqual(run_check(os.path.join(SOURCE_ROOT, "no-such-folder")).returncode, 2)


if __name__ == "__main__":
    unittest.main()
