#!/usr/bin/env python3
"""The count-texts check fails on a string literal that writes a plural by hand
("clip(s)", "match(es)") in any spelling of a literal, and passes on comments,
on a unit in brackets and on code that only looks like one."""

import os
import tempfile
import unittest

from guard_harness import SOURCE_ROOT, write_tree, run_script, check_each_case

CHECK = os.path.join(SOURCE_ROOT, "scripts", "check-count-texts.py")


def run_check(*roots):
    return run_script(CHECK, *roots)


# Every case: the file, its text, whether the check accepts it.
CASES = [
    ("AI/Agent/Op.cpp", 'return QString::number(n) + QStringLiteral(" clip(s).");\n', False),
    ("Milestones/Rows.cpp", 'return u"%1 job(s)"_s.arg(n);\n', False),
    ("Views/Panel.h", 'constexpr auto k = "Found %1 match(es)";\n', False),
    ("App/Sheet.cpp", 'say(QStringLiteral("Music: 1 music "\n                   "track(s) already on timeline."));\n', False),
    ("Core/Log.cpp", 'qCInfo(lc) << "Removed" << n << "partial file(s)";\n', False),
    ("AI/Agent/Op.cpp", 'return CountText::of(n, u"clip") + QStringLiteral(".");\n', True),
    ("AI/Agent/Op.cpp", '// the old text said "3 clip(s)"\nint a = 0;\n', True),
    ("AI/Agent/Op.cpp", '/* "clip(s)" */\nint a = 0;\n', True),
    ("App/Sheet.cpp", 'label(QStringLiteral("Max Duration (s)"));\n', True),
    ("Core/Scene.cpp", 'return QStringLiteral("%1s").arg(s);\nauto t = rawValue(mapToStyle(s));\n', True),
    # A number's placeholder before the plural, which reads "1 clips" for one.
    ("Views/Index.cpp", 'm_detail->setText(QStringLiteral("%1 clips \\u00B7 %2").arg(n).arg(d));\n', False),
    ("Core/Store/Tag.cpp", 'status(u"Tagged %1 of %2 clips."_s.arg(a).arg(b));\n', False),
    ("Core/Store/Tag.cpp", 'status(QStringLiteral("%1 · %2").arg(CountText::of(n, u"clip")).arg(d));\n', True),
    ("Core/Store/Sync.cpp", '// not a count: the method\'s name\nsay(QStringLiteral("Recorded: %1 clips").arg(m));\n', True),
]


class CountTexts(unittest.TestCase):
    def test_each_case_alone(self):
        check_each_case(self, run_check, CASES)

    def test_the_line_number_is_the_literals(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"Views/Two.cpp": '// x\n/* y\n */\nsay("3 layer(s) inserted");\n'})
            self.assertIn("Views/Two.cpp:4:", run_check(root).stdout)

    def test_every_noun_the_tree_counts_is_held_when_asked(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"Views/Counted.cpp": 'say(CountText::of(n, u"layer"));\n',
                              "Views/Hand.cpp": 'say(QStringLiteral("%1 layers inserted").arg(n));\n'})
            self.assertEqual(run_check(root).returncode, 0)
            every = run_script(CHECK, "--every-noun", root)
            self.assertEqual(every.returncode, 1, every.stdout)
            self.assertIn("Views/Hand.cpp:1:", every.stdout)

    def test_a_missing_folder_is_a_bad_argument(self):
        with tempfile.TemporaryDirectory() as root:
            self.assertEqual(run_check(os.path.join(root, "absent")).returncode, 2)


if __name__ == "__main__":
    unittest.main()
