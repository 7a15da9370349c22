#!/usr/bin/env python3
"""The header-name check fails on a header named after nothing it declares and on a
stale entry of its list of older headers, and passes on headers named after the
type, alias or namespace they declare."""

import os
import subprocess
import sys
import tempfile
import unittest

SOURCE_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(SOURCE_ROOT, "scripts", "check-header-names.py")


def run_check(root, known_lines=()):
    known = os.path.join(root, "known.txt")
    with open(known, "w", encoding="utf-8") as f:
        f.write("# older headers\n" + "".join(line + "\n" for line in known_lines))
    return subprocess.run([sys.executable, CHECK, os.path.join(root, "src"), "--known", known],
                          capture_output=True, text=True)


def write(root, rel, text):
    path = os.path.join(root, "src", rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


# Every case: the header, its text, whether the check accepts it.
CASES = [
    ("Core/Store/BackgroundProgress.h", "class BackgroundProgress : public QObject {};\n", True),
    ("Core/Models/Timeline/Clip.h", "struct Clip { int id; };\n", True),
    ("Core/Models/Tone.h", "enum class Tone { dark, light };\n", True),
    ("Core/Models/Frames.h", "using Frames = long long;\n", True),
    ("Core/Engine/AssistiveEdits.h", "namespace oryn::AssistiveEdits { int f(); }\n", True),
    ("Core/Engine/Forward.h", "class Forward;\nstruct Other {};\n", False),
    ("Views/Components/StatusWidgets.h", "class ORYNStatusPill {};\nclass ORYNBadge {};\n", False),
    ("Core/Store/Comment.h", "// class Comment is described here\nstruct Other {};\n", False),
    ("Export/ExportOptions.h", "struct ExportOptionsDraft {};\n", False),
]


class HeaderNameCheck(unittest.TestCase):
    def test_each_case_alone(self):
        for rel, text, accepted in CASES:
            with self.subTest(header=rel), tempfile.TemporaryDirectory() as root:
                write(root, rel, text)
                result = run_check(root)
                self.assertEqual(result.returncode == 0, accepted, result.stdout)

    def test_a_listed_older_header_passes_and_a_stale_entry_fails(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "Views/Components/StatusWidgets.h", "class ORYNStatusPill {};\n")
            self.assertEqual(run_check(root, ["Views/Components/StatusWidgets.h"]).returncode, 0)
            stale = run_check(root, ["Views/Components/StatusWidgets.h", "Export/Gone.h"])
            self.assertEqual(stale.returncode, 1)
            self.assertIn("Export/Gone.h", stale.stdout)

    def test_the_tree_holds(self):
        result = subprocess.run([sys.executable, CHECK, os.path.join(SOURCE_ROOT, "src")], capture_output=True,
                                text=True)
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main()
