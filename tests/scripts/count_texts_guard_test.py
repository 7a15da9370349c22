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
    # A number written out and joined to the plural reads "1 clips" as well.
    ("Views/Rack.cpp", 'say(QString::number(n) + QStringLiteral(" clips"));\n', False),
    ("Views/Rack.cpp", 'say(u"Moved "_s + QString::number(by.size())\n    + u" clips to the left."_s);\n', False),
    ("Views/Rack.cpp", 'say(QString::number(n) + QStringLiteral(" dB"));\n', True),
    ("Views/Rack.cpp", 'say(CountText::of(n, u"clip") + QStringLiteral(" moved"));\n', True),
    ("Views/Rack.cpp", 'say(name + QStringLiteral(" clips"));\n', True),
]


class CountTexts(unittest.TestCase):
    def test_each_case_alone(self):
        check_each_case(self, run_check, CASES)

    def test_the_line_number_is_the_literals(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"Views/Two.cpp": '// x\n/* y\n */\nsay("3 layer(s) inserted");\n'})
            self.assertIn("Views/Two.cpp:4:", run_check(root).stdout)

    def test_a_noun_counted_through_count_text_anywhere_is_held_everywhere(self):
        # "stem" is on no list of the check's own: one text counting it the right
        # way makes every other text that writes "%1 stems" a fault.
        cases = [("Export/Stems.cpp", 'say(QStringLiteral("%1 of %2 stems selected").arg(a).arg(b));\n'),
                 ("Export/Stems.cpp", 'say(u"Showing %L1 stems."_s.arg(n));\n'),
                 ("Export/Stems.cpp", 'say(QStringLiteral("%1 stems, %2").arg(n).arg(m));\n')]
        for path, text in cases:
            with self.subTest(text=text), tempfile.TemporaryDirectory() as root:
                write_tree(root, {"Views/Counted.cpp": 'say(CountText::of(n, u"stem"));\n'})
                self.assertEqual(run_check(root).returncode, 0)
                write_tree(root, {path: text})
                found = run_check(root)
                self.assertEqual(found.returncode, 1, found.stdout)
                self.assertIn(path + ":1:", found.stdout)
                self.assertIn('"1 stems"', found.stdout)

    def test_every_plural_form_of_a_counted_noun_is_held(self):
        for noun, text in [("entry", '"%1 entries"'), ("match", '"%1 matches"'), ("box", '"%1 boxes"'),
                           ("day", '"%1 days"')]:
            with self.subTest(noun=noun), tempfile.TemporaryDirectory() as root:
                write_tree(root, {"Core/Counted.cpp": f'say(CountText::of(n, u"{noun}"));\n',
                                  "Core/Hand.cpp": f'say(QStringLiteral({text}).arg(n));\n'})
                self.assertEqual(run_check(root).returncode, 1, noun)

    def test_a_missing_folder_is_a_bad_argument(self):
        with tempfile.TemporaryDirectory() as root:
            self.assertEqual(run_check(os.path.join(root, "absent")).returncode, 2)


if __name__ == "__main__":
    unittest.main()
