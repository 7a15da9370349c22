#!/usr/bin/env python3
"""The wait-bounds check fails on a planted short wait for a signal, a process or a
condition, on a polling loop's short deadline and on a signal wait whose result is
thrown away, and passes on long or unbounded waits, on waits asserted false, on
other calls named wait, and on comments and strings."""

import os
import tempfile
import unittest

from guard_harness import SOURCE_ROOT, run_script

CHECK = os.path.join(SOURCE_ROOT, "scripts", "check-wait-bounds.py")

# Every case: a statement inside a test body, whether the check accepts it.
CASES = [
    ("ASSERT_TRUE(spy.wait(5000));", False),
    ("ASSERT_TRUE(spy.wait(600'000));", True),
    ("EXPECT_TRUE(m_spy->wait(30'000));", False),
    ("if (!finished.wait(120000)) return;", False),
    ("return spies[0].wait(900'000);", True),
    ("spy.wait(500);", False),
    ("spy.wait(600'000);", False),
    ("EXPECT_FALSE(spy.wait(200));", True),
    ("ASSERT_FALSE(QTest::qWaitFor([&] { return done; }, 300));", True),
    ("ASSERT_TRUE(QTest::qWaitFor([&] { return f(a, b); }, 20000));", False),
    ("ASSERT_TRUE(QTest::qWaitFor([&] { return f(a, b); }, 600'000));", True),
    ("QTRY_VERIFY_WITH_TIMEOUT(done, 5000);", False),
    ("ASSERT_TRUE(process.waitForFinished(60'000));", False),
    ("process.waitForFinished(10000);", False),
    ("process.waitForFinished(-1);", True),
    ("process.waitForReadyRead(20);", True),
    ("while (!open() && !deadline.hasExpired())\n        process.waitForReadyRead(20);", True),
    ("ASSERT_TRUE(process.waitForReadyRead(20));", False),
    # A bound the check cannot read is no bound it can hold: name the shared one.
    ("ASSERT_TRUE(socket.waitForConnected(kBound));", False),
    ("ASSERT_TRUE(socket.waitForConnected(oryn::test::kHangBoundMs));", True),
    ("ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, test::kHangBoundMs));", True),
    # Qt's own default of 5 s.
    ("ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));", False),
    ("QTRY_VERIFY(done);", False),
    ("QTRY_COMPARE(count, 3);", False),
    ("QTRY_VERIFY2(done, \"never\");", False),
    ("QSignalSpy spy(&o, &O::done); ASSERT_TRUE(spy.wait());", False),
    ("QSignalSpy* spy = nullptr; ASSERT_TRUE(spy->wait());", False),
    ("worker.wait();", True),
    # A polling loop on a timer's expiry.
    ("while (!done()) { if (timer.hasExpired(2000)) break; QCoreApplication::processEvents(); }", False),
    ("while (!done()) { if (timer.hasExpired(600'000)) break; QCoreApplication::processEvents(); }", True),
    ("constexpr int kHangMs = 300'000; ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kHangMs));", False),
    ("constexpr int kHangMs{5000}; ASSERT_TRUE(spy.wait(kHangMs));", False),
    ("constexpr int kHangMs = 600'000; ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kHangMs));", True),
    ("const int kShort = 200; EXPECT_FALSE(spy.wait(kShort));", True),
    ("cv.wait(lock);", True),
    ("condition.wait(&mutex, 100);", True),
    ("while (!done() && guard.elapsed() < 20'000) QCoreApplication::processEvents();", False),
    ("while (!done() && guard.elapsed() < 600'000) QCoreApplication::processEvents();", True),
    ("while (busy.elapsed() < 10) { }", True),
    ("while (!done() && guard.elapsed() < 10 * 60 * 1000) QCoreApplication::processEvents();", True),
    ("QDeadlineTimer deadline(60000);", False),
    ("QDeadlineTimer deadline(600'000);", True),
    # A deadline on a chrono clock, by its own name or an alias.
    ("const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);", False),
    ("using Clock = std::chrono::steady_clock;\n    while (!done && Clock::now() - start < 3000ms) spin();", False),
    ("const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);", True),
    ("const auto deadline = std::chrono::steady_clock::now() + someTime();", False),
    ("const auto t0 = std::chrono::steady_clock::now();", True),
    ("// ASSERT_TRUE(spy.wait(5000));", True),
    ('const char* text = "spy.wait(5000);";', True),
]


# A helper's bound given as its parameter's default, and a bound taken from a
# header elsewhere in the tree: each is held to its value.
FILES = [
    ({"Helper.h": "inline bool settle(const std::function<bool()>& f, int ms = 60'000)\n"
                  "{\n    return QTest::qWaitFor(f, ms);\n}\n"}, "Helper.h:3:"),
    ({"Shared.h": "constexpr int kSharedWaitMs = 5000;\n",
      "SomeTest.cpp": "TEST(Some, Case)\n{\n    ASSERT_TRUE(spy.wait(kSharedWaitMs));\n}\n"}, "SomeTest.cpp:3:"),
    ({"Shared.h": "constexpr int kSharedWaitMs = 600'000;\n",
      "SomeTest.cpp": "TEST(Some, Case)\n{\n    ASSERT_TRUE(spy.wait(kSharedWaitMs));\n}\n"}, None),
    ({"Helper.h": "inline bool settle(const std::function<bool()>& f, int ms = kHangBoundMs)\n"
                  "{\n    return QTest::qWaitFor(f, ms);\n}\n"}, None),
    # A bound is held by its value whatever name carries it: a shared constant named
    # through its namespace, a constant made of others, a duration.
    ({"support/TestSupport.h": "namespace oryn::test {\ninline constexpr int kShortWaitMs = 2'000;\n}\n",
      "SomeTest.cpp": "TEST(Some, Case)\n{\n    ASSERT_TRUE(spy.wait(test::kShortWaitMs));\n}\n"}, "SomeTest.cpp:3:"),
    ({"support/TestSupport.h": "namespace oryn::test {\ninline constexpr int kLongWaitMs = 600'000;\n}\n",
      "SomeTest.cpp": "TEST(Some, Case)\n{\n    ASSERT_TRUE(spy.wait(oryn::test::kLongWaitMs));\n}\n"}, None),
    ({"SomeTest.cpp": "constexpr int kSecond = 1000;\nconstexpr int kWait = 2 * kSecond;\n"
                      "TEST(Some, Case)\n{\n    ASSERT_TRUE(spy.wait(kWait));\n}\n"}, "SomeTest.cpp:5:"),
    ({"SomeTest.cpp": "constexpr int kSecond = 1000;\nconstexpr int kWait = 10 * 60 * kSecond;\n"
                      "TEST(Some, Case)\n{\n    ASSERT_TRUE(spy.wait(kWait));\n}\n"}, None),
    ({"SomeTest.cpp": "TEST(Some, Case)\n{\n    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, "
                      "std::chrono::seconds(5)));\n}\n"}, "SomeTest.cpp:3:"),
    ({"SomeTest.cpp": "TEST(Some, Case)\n{\n    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10min));\n}\n"},
     None),
    # A fixture's spy bounded by a name nothing defines.
    ({"SomeTest.cpp": "TEST(Some, Case)\n{\n    ASSERT_TRUE(f.doneSpy.wait(other::kUnknownMs));\n}\n"},
     "SomeTest.cpp:3:"),
]


def run_check(root):
    return run_script(CHECK, root)


class WaitBoundsCheck(unittest.TestCase):
    def test_each_case_alone(self):
        for statement, accepted in CASES:
            with self.subTest(statement=statement), tempfile.TemporaryDirectory() as root:
                with open(os.path.join(root, "SomeTest.cpp"), "w", encoding="utf-8") as f:
                    f.write("TEST(Some, Case)\n{\n    " + statement + "\n}\n")
                result = run_check(root)
                self.assertEqual(result.returncode, 0 if accepted else 1, result.stdout + result.stderr)
                if not accepted:
                    self.assertRegex(result.stdout, r"SomeTest.cpp:[34]:")

    def test_bounds_named_elsewhere_are_held_to_their_values(self):
        for files, failing_at in FILES:
            with self.subTest(files=sorted(files)), tempfile.TemporaryDirectory() as root:
                for name, text in files.items():
                    os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
                    with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                        f.write(text)
                result = run_check(root)
                self.assertEqual(result.returncode, 1 if failing_at else 0, result.stdout + result.stderr)
                if failing_at:
                    self.assertIn(failing_at, result.stdout)


if __name__ == "__main__":
    unittest.main()
