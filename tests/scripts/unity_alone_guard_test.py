#!/usr/bin/env python3
"""The unity-alone check fails on a planted batch where a member's helper named like
the test support's is called by a later member, and on one where two members
define the same file-level name, and passes on the same files in a safe order."""

import os
import tempfile
import unittest

from guard_harness import check_path, run_script, write_tree

SUPPORT = "Clip clip(int id);\n"
HELPER = "Clip clip(int id, int take)\n{\n    return {};\n}\n"
CALLER = "TEST(X, Y)\n{\n    auto c = clip(1);\n}\n"
CASE_TABLE = "struct Case {\n    int row;\n};\n"

# Every case: the members of one batch in order (name -> text), whether it passes.
CASES = [
    ("a helper named like the support, called by a later member", [("A.cpp", HELPER), ("B.cpp", CALLER)], False),
    ("the same helper last in its batch", [("B.cpp", CALLER), ("A.cpp", HELPER)], True),
    ("two members defining one file-level type", [("A.cpp", CASE_TABLE), ("C.cpp", CASE_TABLE)], False),
    ("members that share nothing", [("B.cpp", CALLER), ("C.cpp", CASE_TABLE)], True),
]


class UnityAloneCheck(unittest.TestCase):
    def test_each_planted_batch(self):
        for name, members, accepted in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as project:
                files = {"tests/support/Support.h": SUPPORT}
                files.update({f"tests/Feature/{rel}": text for rel, text in members})
                includes = "".join(f'#include "../../../tests/Feature/{rel}"\n' for rel, _ in members)
                files["build/tests/oryn_core_tests_unity/Batch.cpp"] = includes
                write_tree(project, files)
                result = run_script(check_path("check-unity-alone.py"), os.path.join(project, "build"), project)
                self.assertEqual(result.returncode, 0 if accepted else 1, result.stdout + result.stderr)
                if not accepted:
                    self.assertIn("Batch.cpp", result.stdout)

    def test_a_build_without_batches_passes(self):
        with tempfile.TemporaryDirectory() as project:
            write_tree(project, {"tests/support/Support.h": SUPPORT})
            os.makedirs(os.path.join(project, "build"))
            result = run_script(check_path("check-unity-alone.py"), os.path.join(project, "build"), project)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
