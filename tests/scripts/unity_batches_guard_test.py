#!/usr/bin/env python3
"""The unity batches of the test programs: a file whose helper is named like a
function of the test support never shares a batch with a file that calls that
name, no two files whose names meet share a batch (one name defined twice, a
using-declaration and a definition, a type or constant inside a function named
like another file's), and the files taken out share batches of their own."""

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
        # A and C define `clip`, B and D define `asset`: neither pair shares a batch,
        # and the files taken out share one of their own.
        files = {"A.cpp": CLIP_HELPER, "B.cpp": ASSET_HELPER, "C.cpp": CLIP_HELPER.replace("int take", "double take"),
                 "D.cpp": ASSET_HELPER.replace("int take", "double take")}
        written, alone = batches(files)
        self.assertFalse(together(written, "A.cpp", "C.cpp"), (written, alone))
        self.assertFalse(together(written, "B.cpp", "D.cpp"), (written, alone))
        self.assertEqual(alone, [], written)
        files["A.cpp"] += CASE_TABLE
        files["B.cpp"] += CASE_TABLE
        written, alone = batches(files)
        self.assertFalse(together(written, "A.cpp", "B.cpp"), (written, alone))
        self.assertFalse(together(written, "A.cpp", "C.cpp"), (written, alone))
        self.assertFalse(together(written, "B.cpp", "D.cpp"), (written, alone))
        self.assertEqual(sorted(sum(written, []) + alone), ["A.cpp", "B.cpp", "C.cpp", "D.cpp"])

    def test_names_that_meet_in_one_file_never_share_a_batch(self):
        # (first file, second file, whether they may share a batch)
        cases = [
            # a file-level type, and a type of that name inside a test (-Wshadow)
            (CASE_TABLE, "TEST(X, Y)\n{\n    struct Case {\n        int row;\n    };\n}\n", False),
            # a namespace alias, and a type alias of that name
            ("namespace M = oryn::Mapping;\n", "using M = oryn::Mode;\n", False),
            # a file-level alias, and an alias of that name inside a test
            ("using T = int;\n", "TEST(X, Y)\n{\n    using T = double;\n}\n", False),
            # a file-level constant, and a constant of that name inside a test
            ("constexpr int kRate = 48000;\n", "TEST(X, Y)\n{\n    const int kRate = 8000;\n}\n", False),
            # a helper with a braced default argument, and one of that name
            ("QImage solid(QRgb colour, QSize size = {8, 4})\n{\n    return {};\n}\n",
             "QImage solid(QRgb colour, int w = 16)\n{\n    return {};\n}\n", False),
            # a using-declaration, and a definition of that name
            ("using test::kFrames;\n", "constexpr qint64 kFrames = 1600;\n", False),
            # two using-declarations of one name, and types inside two tests: fine
            ("using test::kFrames;\n", "using test::kFrames;\n", True),
            ("TEST(X, Y)\n{\n    struct Case {};\n}\n", "TEST(X, Z)\n{\n    struct Case {};\n}\n", True),
            # a local value named like another file's helper function: fine
            (CLIP_HELPER.replace("clip", "frame"), "TEST(X, Y)\n{\n    const auto frame = 1;\n}\n", True),
        ]
        for first, second, may_share in cases:
            written, alone = batches({"A.cpp": first, "B.cpp": second})
            self.assertEqual(together(written, "A.cpp", "B.cpp"), may_share, (first, second, written, alone))
            self.assertEqual(sorted(sum(written, []) + alone), ["A.cpp", "B.cpp"])

if __name__ == "__main__":
    unittest.main()
