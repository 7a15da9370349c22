#!/usr/bin/env python3
"""The unity batches of the test programs: a file whose helper is named like a
function of the test support never shares a batch with a file that calls that
name, and the files taken out of their batch share batches of their own only
when they define no name twice."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

SOURCE_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WRITER = os.path.join(SOURCE_ROOT, "scripts", "unity-batches.py")

SUPPORT = "Clip clip(int id);\nAsset asset(int id);\n"
CLIP_HELPER = "Clip clip(int id, int take)\n{\n    return {};\n}\n"
ASSET_HELPER = "Asset asset(int id, int take)\n{\n    return {};\n}\n"
CASE_TABLE = "struct Case {\n    int row;\n};\n"
CALLS_CLIP = "TEST(X, Y)\n{\n    auto c = clip(1);\n}\n"


def batches(files):
    """Writes the batches of `files` (name -> text) and returns the members of each
    written batch, and the files compiled alone."""
    with tempfile.TemporaryDirectory() as project:
        os.makedirs(os.path.join(project, "tests", "support"))
        with open(os.path.join(project, "tests", "support", "Support.h"), "w") as f:
            f.write(SUPPORT)
        paths = []
        for name, text in files.items():
            path = os.path.join(project, "tests", "Feature", name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
            paths.append(path)
        listing = os.path.join(project, "list.txt")
        with open(listing, "w") as f:
            f.write("\n".join(paths) + "\n")
        out = os.path.join(project, "build", "tests", "program_unity")
        printed = subprocess.run(
            [sys.executable, WRITER, "--out", out, "--root", os.path.join(project, "tests"),
             "--project", project, "--batch", "100", "--list", listing],
            capture_output=True, text=True, check=True).stdout.split()
        written, alone = [], []
        for path in printed:
            if path.startswith(out):
                with open(path) as f:
                    written.append([os.path.basename(m) for m in re.findall(r'#include "(.*)"', f.read())])
            else:
                alone.append(os.path.basename(path))
        return written, sorted(alone)


def together(written, a, b):
    return any(a in members and b in members for members in written)


def after(written, later, earlier):
    """Whether `later` follows `earlier` in a batch (where it sees its helpers)."""
    return any(later in m and earlier in m and m.index(later) > m.index(earlier) for m in written)


class UnityBatches(unittest.TestCase):
    def test_a_helper_named_like_the_support_never_meets_a_caller(self):
        written, alone = batches({
            "A.cpp": CLIP_HELPER, "B.cpp": CLIP_HELPER.replace("int take", "double take"),
            "C.cpp": CALLS_CLIP, "D.cpp": ASSET_HELPER, "P.cpp": "int plain = 0;\n"})
        # C calls the support's `clip`: it may share a batch with A or B only before them.
        self.assertFalse(together(written, "A.cpp", "B.cpp"), written)
        self.assertFalse(after(written, "C.cpp", "A.cpp"), written)
        self.assertFalse(after(written, "C.cpp", "B.cpp"), written)
        self.assertEqual(sorted(sum(written, []) + alone), ["A.cpp", "B.cpp", "C.cpp", "D.cpp", "P.cpp"])

    def test_files_taken_out_share_a_batch_unless_they_define_a_name_twice(self):
        # A and C call or define `clip`, B and D define `asset`: A and B are taken out
        # of the first batch, and may share one of their own.
        files = {"A.cpp": CLIP_HELPER, "B.cpp": ASSET_HELPER, "C.cpp": CLIP_HELPER.replace("int take", "double take"),
                 "D.cpp": ASSET_HELPER.replace("int take", "double take")}
        written, alone = batches(files)
        self.assertTrue(together(written, "A.cpp", "B.cpp"), (written, alone))
        files["A.cpp"] += CASE_TABLE
        files["B.cpp"] += CASE_TABLE
        written, alone = batches(files)
        self.assertFalse(together(written, "A.cpp", "B.cpp"), (written, alone))
        self.assertEqual(alone, ["A.cpp", "B.cpp"])


if __name__ == "__main__":
    unittest.main()
