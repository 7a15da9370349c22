#!/usr/bin/env python3
"""The README-bench check passes when the README's `make bench` row quotes the run's
goal counts, and fails, naming what differs, when any count differs, when the run
never printed its summary, or when the README quotes none."""

import os
import tempfile
import unittest

from guard_harness import check_path, run_script

CHECK = check_path("check-readme-bench.py")
ROW = ("| `make bench`: the build, then the headline set | 10.7 min; {} [load 11-45] | 3,493 CPU-s |\n")
RUN = ("== Goals (load average 5.0)\n  met:\n   goal X: measured 1 ms, met\n"
       "== 94 goals: 80 met, 1 not met, 1 unsteady (re-run), 12 not measured\n")


class ReadmeBenchGuardTest(unittest.TestCase):
    def verdict(self, readme, log):
        with tempfile.TemporaryDirectory() as root:
            readme_path, log_path = os.path.join(root, "README.md"), os.path.join(root, "bench.log")
            with open(readme_path, "w") as f:
                f.write("# ORYN\n\n| command | wall | CPU |\n|---|---|---|\n" + readme)
            with open(log_path, "w") as f:
                f.write(log)
            return run_script(CHECK, log_path, readme_path)

    def test_cases(self):
        cases = [
            ("the same counts", ROW.format("94 goals: 80 met, 1 not met, 1 unsteady, 12 not measured"), RUN, 0, None),
            ("another goal count", ROW.format("96 goals: 80 met, 1 not met, 1 unsteady, 14 not measured"), RUN, 1,
             "goals 96 in the README, 94 in this run"),
            ("another met count", ROW.format("94 goals: 81 met, 0 not met, 1 unsteady, 12 not measured"), RUN, 1,
             "met 81 in the README, 80 in this run"),
            ("a run that never ended", ROW.format("94 goals: 80 met, 1 not met, 1 unsteady, 12 not measured"),
             "== Goals (load 5)\n", 1, "holds no goal summary"),
            ("a README quoting nothing", ROW.format("some goals"), RUN, 1, "quotes no goal counts"),
            ("the last summary counts", ROW.format("94 goals: 80 met, 1 not met, 1 unsteady, 12 not measured"),
             "== 3 goals: 3 met, 0 not met, 0 unsteady (re-run), 0 not measured\n" + RUN, 0, None),
        ]
        for name, readme, log, expected, said in cases:
            with self.subTest(case=name):
                result = self.verdict(readme, log)
                self.assertEqual(result.returncode, expected, result.stdout + result.stderr)
                if said:
                    self.assertIn(said, result.stdout)
                if expected and "no goal summary" not in said:
                    self.assertIn("put there: 94 goals: 80 met, 1 not met, 1 unsteady, 12 not measured", result.stdout)


if __name__ == "__main__":
    unittest.main()
