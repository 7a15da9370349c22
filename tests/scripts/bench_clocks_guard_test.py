#!/usr/bin/env python3
"""The bench-clocks check fails on each planted goal whose figure comes from the wall
clock (a timer, a steady clock, a run's or a probe's wall figure, a goal text or a
comparison measure naming it), and passes on goals judged on CPU time or counts with
the wall-clock figure printed beside them."""

import os
import unittest

from guard_harness import check_each_case, check_path, run_script

CHECK = check_path("check-bench-clocks.py")


def case(body):
    """A bench file whose one case holds `body`."""
    return '#include "BenchHarness.h"\nnamespace {\nvoid Case(benchmark::State& state)\n{\n' + body + "}\n}\n"


CASES = [
    # A timer's reading, however it reaches the goal.
    ("SomeBench.cpp", case(
        "    QElapsedTimer timer;\n    timer.start();\n    work();\n    const double ms = timer.nsecsElapsed() / 1e6;\n"
        "    bench::judgeAtMost(QStringLiteral(\"Work: ms <= 5\"), ms, 5, QStringLiteral(\"ms\"));\n"), False),
    ("SomeBench.cpp",
     "double timedMs()\n{\n    const auto start = std::chrono::steady_clock::now();\n    work();\n"
     "    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();\n}\n"
     + case("    const double worst = std::max(0.0, timedMs());\n"
            "    oryn::bench::judgeAtMost(QStringLiteral(\"Work <= 16 ms\"), worst, 16, QStringLiteral(\"ms\"));\n"),
     False),
    ("SomeBench.cpp", case(
        "    std::vector<double> samples;\n    QElapsedTimer t;\n    t.start();\n    work();\n"
        "    samples.push_back(t.nsecsElapsed() / 1e6);\n"
        "    bench::judgeAtMost(QStringLiteral(\"Work\"), bench::median(samples), 5, QStringLiteral(\"ms\"));\n"), False),
    ("SomeBench.cpp", case(
        "    bench::judgeAtMost(QStringLiteral(\"Run <= 2 s\"), ours.medianWall(), 2, QStringLiteral(\"s\"));\n"), False),
    ("SomeBench.cpp", case(
        "    bench::StallProbe probe;\n    const double stall = probe.longestMs();\n"
        "    bench::judgeAtMost(QStringLiteral(\"Stall <= 16 ms\"), stall, 16, QStringLiteral(\"ms\"));\n"), False),
    ("SomeBench.cpp", case(
        "    bench::judgeAtMost(QStringLiteral(\"Saving: wall ms <= 150 ms\"), figure, 150, QStringLiteral(\"ms\"));\n"),
     False),
    ("SomeBench.cpp", case(
        "    const std::vector<bench::Goal> goals{{QStringLiteral(\"ffmpeg\"), QStringLiteral(\"wall\"), 1.2}};\n"),
     False),
    ("SomeBench.cpp", case(
        "    const bench::Run run = bench::measureInProcess(work);\n"
        "    bench::judgeRoundsAtMost(QStringLiteral(\"Run\"), run.wallSeconds, {}, 60, QStringLiteral(\"s\"));\n"), False),
    # A figure handed to a helper that judges it.
    ("SomeBench.cpp",
     "void judgeMs(const QString& goal, double ms, double goalMs)\n{\n"
     "    bench::judgeAtMost(goal, ms, goalMs, QStringLiteral(\"ms\"));\n}\n"
     "double millis(const std::function<void()>& work)\n{\n    QElapsedTimer timer;\n    timer.start();\n"
     "    work();\n    return double(timer.nsecsElapsed()) / 1e6;\n}\n"
     + case("    const double build = millis([&] { index.build(); });\n"
            "    judgeMs(QStringLiteral(\"Index build: ms <= 1500 ms\"), build, 1500);\n"), False),
    # CPU time or counts, the wall-clock figure beside them.
    ("SomeBench.cpp", case(
        "    const bench::CpuStopwatch clock;\n    work();\n"
        "    bench::judgeAtMost(QStringLiteral(\"Work: CPU ms <= 5\"), clock.cpuMs(), 5, "
        "bench::cpuMsBesideWall(clock.wallMs()));\n"), True),
    ("SomeBench.cpp", case(
        "    const bench::IterationTimes mean = bench::meanIterationTimes(state, work);\n"
        "    bench::judgeAtMost(QStringLiteral(\"Work <= 5 ms\"), mean.cpuMs, 5, bench::cpuMsBesideWall(mean.wallMs));\n"),
     True),
    ("SomeBench.cpp", case(
        "    QElapsedTimer timer;\n    timer.start();\n    const double cpuStarted = bench::cpuSecondsSoFar();\n"
        "    work();\n    const double cpuMs = (bench::cpuSecondsSoFar() - cpuStarted) * 1000;\n"
        "    const double ms = timer.nsecsElapsed() / 1e6;\n"
        "    bench::judgeAtMost(QStringLiteral(\"Work\"), cpuMs, 5, bench::cpuMsBesideWall(ms));\n"), True),
    ("SomeBench.cpp", case(
        "    bench::StallProbe probe;\n    const double turn = probe.longestTurnCpuMs();\n"
        "    bench::judgeAtMost(QStringLiteral(\"Turn <= 16 ms\"), turn, 16, bench::cpuMsBesideWall(probe.longestMs()));\n"),
     True),
    ("SomeBench.cpp", case(
        "    bench::judgeAtMost(QStringLiteral(\"Run <= 2 s\"), ours.medianCpu(), 2, QStringLiteral(\"s\"));\n"), True),
    ("SomeBench.cpp", case(
        "    QElapsedTimer timer;\n    timer.start();\n    const double psnr = fidelity(timer.elapsed());\n"
        "    bench::judgeAtMost(QStringLiteral(\"PSNR below the peer's\"), peer - psnr, 0.0, QStringLiteral(\"dB\"));\n"
        "    bench::judgeAtMost(QStringLiteral(\"Dropped\"), double(dropped), 0.0, QStringLiteral(\"frames\"));\n"),
     True),
    ("SomeBench.cpp",
     "void judgeMs(const QString& goal, double cpuMs, double goalMs)\n{\n"
     "    bench::judgeAtMost(goal, cpuMs, goalMs, QStringLiteral(\"ms of CPU\"));\n}\n"
     + case("    const bench::CpuStopwatch clock;\n    index.build();\n"
            "    judgeMs(QStringLiteral(\"Index build: ms <= 1500 ms\"), clock.cpuMs(), 1500);\n"), True),
    ("SomeBench.cpp", case(
        "    const auto cases = {Case{QStringLiteral(\"clip-7\"), QStringLiteral(\"dusk\"), 0.5}};\n"), True),
    ("SomeBench.cpp", case(
        "    // Not judged on the wall clock.\n"
        "    const std::vector<bench::Goal> goals{{QStringLiteral(\"ffmpeg\"), QStringLiteral(\"cpu\"), 1.0}};\n"), True),
]


class BenchClocksGuardTest(unittest.TestCase):
    def test_goals_on_the_wall_clock_fail_and_cpu_or_counts_pass(self):
        check_each_case(self, lambda root: run_script(CHECK, root), CASES)

    def test_every_goal_is_listed_with_its_clock(self):
        import tempfile
        from guard_harness import write_tree
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"SomeBench.cpp": CASES[9][1], "OtherBench.cpp": CASES[13][1]})
            result = run_script(CHECK, "--list", root)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertIn("SomeBench.cpp:7: cpu:", result.stdout)
            self.assertIn("OtherBench.cpp:5: cpu:", result.stdout)

    def test_a_stopwatch_in_another_file_is_followed(self):
        """The figure is made by a helper of another file: its clock is that helper's,
        and a figure of time that no reader can be traced to is taken for the wall
        clock, never for a count."""
        import tempfile
        from guard_harness import write_tree
        timing = ("#pragma once\n#include <QElapsedTimer>\n"
                  "inline double timedWorkMs(const std::function<void()>& work)\n{\n    QElapsedTimer timer;\n"
                  "    timer.start();\n    work();\n    return double(timer.nsecsElapsed()) / 1e6;\n}\n"
                  "inline double workCpuMs(const std::function<void()>& work)\n{\n"
                  "    const bench::CpuStopwatch clock;\n    work();\n    return clock.cpuMs();\n}\n")
        cases = [
            (case("    const double ms = timedWorkMs([] { work(); });\n"
                  "    bench::judgeAtMost(QStringLiteral(\"Work <= 5 ms\"), ms, 5, QStringLiteral(\"ms\"));\n"), 1),
            (case("    const double figure = timedWorkMs([] { work(); });\n"
                  "    bench::judgeAtMost(QStringLiteral(\"Work\"), figure, 5, QStringLiteral(\"frames\"));\n"), 0),
            (case("    const double ms = workCpuMs([] { work(); });\n"
                  "    bench::judgeAtMost(QStringLiteral(\"Work <= 5 ms\"), ms, 5, QStringLiteral(\"ms\"));\n"), 0),
            (case("    const double ms = elsewhereUnknown();\n"
                  "    bench::judgeAtMost(QStringLiteral(\"Work <= 5 ms\"), ms, 5, QStringLiteral(\"ms\"));\n"), 1),
            (case("    const double ratio = double(undoBytes) / double(timelineBytes);\n"
                  "    bench::judgeAtMost(QStringLiteral(\"Heap\"), ratio, 2, QStringLiteral(\"x\"));\n"), 0),
        ]
        for text, expected in cases:
            with self.subTest(text=text), tempfile.TemporaryDirectory() as root:
                write_tree(root, {"BenchTiming.h": timing, "SomeBench.cpp": '#include "BenchTiming.h"\n' + text})
                result = run_script(CHECK, root)
                self.assertEqual(result.returncode, expected, result.stdout + result.stderr)
                if expected:
                    self.assertIn("SomeBench.cpp:", result.stdout)

    def test_a_listed_wall_clock_goal_that_is_gone_fails(self):
        import tempfile
        from guard_harness import write_tree
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"LiveStreamBench.cpp": CASES[13][1]})
            result = run_script(CHECK, root)
            self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
            self.assertIn("take it out of WALL_GOALS", result.stdout)


if __name__ == "__main__":
    unittest.main()
