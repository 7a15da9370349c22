#!/usr/bin/env python3
"""The clip-kind check fails on a kind compared with ==/!= outside the dispatch and
on a switch over the kind with a default, and on a stale line of its list of files
still to convert; it passes on the dispatch itself, on calls of it and on a switch
naming every kind."""

import os
import subprocess
import sys
import tempfile
import unittest

SOURCE_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(SOURCE_ROOT, "scripts", "check-clip-kinds.py")


def run_check(root, allowed_lines=()):
    allowed = os.path.join(root, "allowed.txt")
    with open(allowed, "w", encoding="utf-8") as f:
        f.write("# still to convert\n" + "".join(line + "\n" for line in allowed_lines))
    return subprocess.run([sys.executable, CHECK, os.path.join(root, "src"), "--allowed", allowed],
                          capture_output=True, text=True)


def write(root, rel, text):
    path = os.path.join(root, "src", rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


EXHAUSTIVE = ("switch (clip.type) {\ncase NLEClipType::gap: return 0;\ncase NLEClipType::video: return 1;\n}\n")

# Every case: the file, its text, whether the check accepts it.
CASES = [
    ("Export/A.cpp", "bool f(const Clip& c) { return c.type == NLEClipType::gap; }\n", False),
    ("Export/B.cpp", "bool f(const Clip& c) { return c.type != NLEClipType::audio; }\n", False),
    ("Export/C.cpp", "bool f(const Clip& c) { return NLEClipType::title == c.type; }\n", False),
    ("Export/D.cpp", "bool f(const Clip* c) { return c->type==oryn::NLEClipType::video; }\n", False),
    ("Export/E.cpp", "int f(const Clip& c) {\nswitch (c.type) {\ncase NLEClipType::gap: return 0;\n"
                     "default: return 1;\n}\n}\n", False),
    ("Core/Models/Timeline/ClipKind.h", "constexpr bool isGap(NLEClipType t) { return t == NLEClipType::gap; }\n",
     True),
    ("Export/F.cpp", "bool f(const Clip& c) { return ClipKind::isGap(c.type); }\n", True),
    ("Export/G.cpp", "int f(const Clip& c) {\n" + EXHAUSTIVE + "return 2;\n}\n", True),
    # A default of a switch over something else, inside a case of the kind's switch.
    ("Export/H.cpp", "int f(const Clip& c, int n) {\nswitch (c.type) {\ncase NLEClipType::gap:\n"
                     "switch (n) { case 1: return 1; default: return 2; }\ncase NLEClipType::video: return 3;\n}\n"
                     "return 0;\n}\n", True),
    ("Export/I.cpp", "// never write c.type == NLEClipType::gap here\nconst char* s = \"== NLEClipType::gap\";\n",
     True),
    ("Export/J.cpp", "int f(Kind k) {\nswitch (k) {\ncase Kind::a: return 0;\ndefault: return 1;\n}\n}\n", True),
]


class ClipKindCheck(unittest.TestCase):
    def test_each_case_alone(self):
        for rel, text, accepted in CASES:
            with self.subTest(file=rel), tempfile.TemporaryDirectory() as root:
                write(root, rel, text)
                result = run_check(root)
                self.assertEqual(result.returncode == 0, accepted, result.stdout)
                if not accepted:
                    self.assertIn(rel + ":", result.stdout)

    def test_a_listed_file_passes_and_a_stale_line_fails(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "Export/A.cpp", "bool f(const Clip& c) { return c.type == NLEClipType::gap; }\n")
            write(root, "Export/F.cpp", "bool f(const Clip& c) { return ClipKind::isGap(c.type); }\n")
            self.assertEqual(run_check(root, ["Export/A.cpp"]).returncode, 0)
            for stale in ("Export/F.cpp", "Export/Gone.cpp"):
                result = run_check(root, ["Export/A.cpp", stale])
                self.assertEqual(result.returncode, 1, stale)
                self.assertIn(stale, result.stdout)

    def test_the_tree_holds(self):
        result = subprocess.run([sys.executable, CHECK, os.path.join(SOURCE_ROOT, "src")], capture_output=True,
                                text=True)
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main()
