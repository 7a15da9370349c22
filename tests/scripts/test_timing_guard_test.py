#!/usr/bin/env python3
"""The test-timing check fails on each planted sleep, wall-clock wait and read of the
core count in a test, and passes on waits for events, on an event-loop turn, on the
listed files, and on comments and strings."""

import os
import subprocess
import sys
import tempfile
import unittest

from guard_harness import SOURCE_ROOT, run_script

CHECK = os.path.join(SOURCE_ROOT, "scripts", "check-test-timing.py")


def run_check(*roots):
    return run_script(CHECK, *roots)


# Every case: a statement inside a test body, whether the check accepts it.
CASES = [
    ("QThread::msleep(2);", False),
    ("QThread::sleep(1);", False),
    ("QThread::usleep(500);", False),
    ("std::this_thread::sleep_for(std::chrono::milliseconds(20));", False),
    ("std::this_thread::sleep_until(deadline);", False),
    ("usleep(1000);", False),
    ("::usleep(1000);", False),
    ("nanosleep(&pause, nullptr);", False),
    ("sleep(1);", False),
    ("QTest::qSleep(100);", False),
    ("QTest::qWait(50);", False),
    ("QTest::qWait(kSettle);", False),
    ("QTest::qWait(0);", True),
    ("context.waitUntilCancelled();", True),
    ("ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 600'000));", True),
    ("ASSERT_TRUE(spy.wait(600'000));", True),
    ("player.sleepTimer().stop(); m.asleep(3);", True),
    ("const int n = QThread::idealThreadCount();", False),
    ("const int workers = WorkPools::computeThreads() * 2;", False),
    ("for (int i = 0; i < oryn::WorkPools::mediaThreads(); ++i) start(i);", False),
    ("QElapsedTimer timer; timer.start(); run(); EXPECT_LT(timer.elapsed(), 500);", False),
    ("QElapsedTimer t; t.start(); run(); ASSERT_TRUE(t.nsecsElapsed() < 1'000'000);", False),
    ("const auto t0 = std::chrono::steady_clock::now(); run(); "
     "EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));", False),
    ("FakeClock clock; run(); EXPECT_LE(clock.now() - start, 120'000);", True),
    ("QElapsedTimer guard; guard.start(); while (!done() && guard.elapsed() < 600'000) spin(); ASSERT_TRUE(done());",
     True),
    ("const unsigned n = std::thread::hardware_concurrency();", False),
    ("EXPECT_EQ(cores, int(sysconf(_SC_NPROCESSORS_CONF)));", False),
    ("EXPECT_EQ(cores, get_nprocs());", False),
    ("QProcess::execute(QStringLiteral(\"x\"), {}); int nproc = 4;", False),
    ("WorkPools::setComputeThreads(4);", True),
    ("// never QThread::msleep(2) nor idealThreadCount() here", True),
    ("const char* s = \"std::this_thread::sleep_for\";", True),
]


def plant(root, rel, statement):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("#include <gtest/gtest.h>\n\nTEST(Planted, Case)\n{\n    " + statement + "\n}\n")


class TestTimingCheck(unittest.TestCase):
    def test_each_case_alone(self):
        for statement, accepted in CASES:
            with self.subTest(statement=statement), tempfile.TemporaryDirectory() as root:
                plant(root, "Core/PlantedTest.cpp", statement)
                result = run_check(root)
                self.assertEqual(result.returncode, 0 if accepted else 1, result.stdout + result.stderr)
                if not accepted:
                    self.assertIn("Core/PlantedTest.cpp:5:", result.stdout)

    def test_a_listed_file_keeps_only_its_own_reason(self):
        with tempfile.TemporaryDirectory() as root:
            # A stepped worker may pause; it may not read the core count.
            plant(root, "Core/Services/RenderQueueTest.cpp", "QThread::msleep(2);")
            self.assertEqual(run_check(root).returncode, 0)
            plant(root, "Core/Services/RenderQueueTest.cpp", "QThread::msleep(2); QThread::idealThreadCount();")
            self.assertEqual(run_check(root).returncode, 1)
        with tempfile.TemporaryDirectory() as root:
            # A file taken off the list may not pause any more.
            plant(root, "App/Editor/EditorSessionKillTest.cpp", "QThread::msleep(10);")
            self.assertEqual(run_check(root).returncode, 1)

    def test_the_repository_passes(self):
        result = subprocess.run([sys.executable, CHECK, "tests"], cwd=SOURCE_ROOT, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_missing_folder_is_an_error(self):
        self.assertEqual(run_check(os.path.join(SOURCE_ROOT, "no-such-folder")).returncode, 2)


if __name__ == "__main__":
    unittest.main()
