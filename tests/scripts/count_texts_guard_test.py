#!/usr/bin/env python3
"""The count-texts check fails on a string literal that writes a plural by hand
("clip(s)", "match(es)", "%1 clips", "%1 new clips", "%1 clip%2") in any spelling
of a literal, and on the plural rule written out in code (n == 1 ? "" : "s" and
its kin), and passes on comments, on a unit in brackets, on a choice between two
whole sentences, on CountText's own forms and on code that only looks like one."""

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
    # A count, then one or two words describing the noun, then its plural.
    ("AI/Diff.cpp", 'add(QStringLiteral("Color grading changed: %1 color effects").arg(a));\n', False),
    ("Core/Find.cpp", 'say(u"Found %1 new clips"_s.arg(n));\n', False),
    ("Core/Find.cpp", 'say(QStringLiteral("%1 selected markers moved").arg(n));\n', False),
    ("Core/Find.cpp", 'say(QStringLiteral("%1 dropped video frames").arg(n));\n', False),
    ("Core/Find.cpp", 'say(QStringLiteral("Collection (") + QString::number(n) + QStringLiteral(" matching clips)."));\n',
     False),
    ("Core/Find.cpp", 'undo(QStringLiteral("Import %1 Captions").arg(n));\n', False),  # in title case too
    ("Core/Find.cpp", 'say(QStringLiteral("%1 dB across clips").arg(g));\n', True),
    ("Core/Find.cpp", 'say(QStringLiteral("Moved %1 to the other clips").arg(where));\n', True),
    ("Core/Find.cpp", 'say(QStringLiteral("%1 ms between clips").arg(ms));\n', True),
    # A whole count before a describing word puts the noun before it.
    ("Creator/Draft.cpp", 'lines.append(QStringLiteral("+ %1 more").arg(CountText::of(rest, u"file")));\n', False),
    ("Export/Parser.cpp", 'warn(QStringLiteral("%1 other %2 skipped.")\n     .arg(CountText::of(n, u"element"), verb));\n', False),
    ("Creator/Draft.cpp", 'lines.append(QStringLiteral("+ %1 more %2").arg(rest).arg(CountText::noun(rest, u"file")));\n', True),
    ("Platform/Lut.cpp", 'fail(QStringLiteral("the line has more than %1").arg(CountText::of(k, u"level")));\n', True),
    # A word run into a placeholder after a count's: its ending is made elsewhere.
    ("Core/Mark.cpp", 'say(QStringLiteral("Added %1 marker%2.").arg(n).arg(plural(n)));\n', False),
    ("Core/Mark.cpp", 'say(QStringLiteral("%1 of %2 file%3 not yet located").arg(a).arg(b).arg(s));\n', False),
    ("Core/Mark.cpp", 'star->setObjectName(QStringLiteral("star%1").arg(n));\n', True),
    # The plural rule written out in code, in each shape it takes.
    ("Creator/Home.cpp", 'return QString::number(n) + QStringLiteral(" action") + (n == 1 ? "" : "s");\n', False),
    ("Creator/Home.cpp", 'return QString::number(n) + u" clip"_s + (n != 1 ? u"s"_s : QString());\n', False),
    ("Creator/Home.cpp", 'const QString s = count > 1 ? QStringLiteral("s") : QString();\n', False),
    ("Creator/Home.cpp", 'return u"Rate "_s + QString::number(s) + (s >= 2 ? QLatin1Char(\'s\') : QChar());\n', False),
    ("Creator/Home.cpp", 'return QString::number(n) + (n == 1 ? QStringLiteral(" clip") : QStringLiteral(" clips"));\n',
     False),
    ("Creator/Home.cpp", 'return QString::number(n) + (n == 1 ? QStringLiteral(" clip.") : QStringLiteral(" clips."));\n',
     False),
    ("Creator/Home.cpp", 'return u"%1 entr%2"_s.arg(n).arg(n == 1 ? u"y"_s : u"ies"_s);\n', False),
    ("Creator/Home.cpp", 'say(x.arg(kids == 1 ? QStringLiteral("child") : QStringLiteral("children")));\n', False),
    ("Creator/Home.cpp", 'say(CountText::of(n, u"clip") + (n == 1 ? QStringLiteral(" is") : QStringLiteral(" are")));\n',
     False),
    ("Creator/Home.cpp", 'say(QString::number(n) + u" file"_s + (n == 1 ? u" is"_s : u"s are"_s) + u" missing"_s);\n',
     False),
    ("Creator/Home.cpp", 'say(x.arg(n == 1 ? QStringLiteral("it was") : QStringLiteral("they were")));\n', False),
    ("Creator/Home.cpp", 'say(x.arg(n == 1 ? QStringLiteral("The clip is") : QStringLiteral("The clips are")));\n', False),
    ("Creator/Home.cpp", 'button(n == 1 ? QStringLiteral("Rename 1 Clip")\n'
                         '                : QStringLiteral("Rename %1 Clips").arg(n));\n', False),
    ("Creator/Home.cpp", 'const QString files = count == 1\n    ? QStringLiteral("1 file")\n'
                         '    : CountText::of(count, u"file");\n', False),
    ("Creator/Home.cpp", 'QString s = QString::number(n) + QStringLiteral(" operation");\nif (n != 1)\n'
                         '    s += QStringLiteral("s");\n', False),
    # Look-alikes: two whole sentences, other words, CountText's own forms, code.
    ("Creator/Home.cpp", 'say(n == 1 ? QStringLiteral("The clip was moved.") : QStringLiteral("The clips were moved."));\n',
     True),
    ("Creator/Home.cpp", 'ask(n == 1 ? QStringLiteral("Replace Stem?") : QStringLiteral("Replace Stems?"));\n', True),
    ("Creator/Home.cpp", 'say(CountText::of(n, u"clip") + u\' \' + CountText::verb(n, u"is", u"are"));\n', True),
    ("Creator/Home.cpp", 'say(u"The "_s + CountText::noun(n, u"clip") + u" already "_s + CountText::verb(n, u"plays", u"play"));\n',
     True),
    ("Creator/Home.cpp", 'say(unknown == 1 ? QStringLiteral("a clip") : CountText::of(unknown, u"clip"));\n', True),
    ("Creator/Home.cpp", 'return output == 1 ? QStringLiteral("L") : QStringLiteral("R");\n', True),
    ("Creator/Home.cpp", 'name = n == 1 ? stem + QStringLiteral(".wav") : QStringLiteral("%1 %2.wav").arg(stem).arg(n);\n',
     True),
    ("Creator/Home.cpp", 'step = times == 1 ? QStringLiteral("Duplicate Clips") : QStringLiteral("Duplicate Clips x%1").arg(times);\n',
     True),
    ("Creator/Home.cpp", 'return on ? QStringLiteral("s") : QString();\n', True),
    ("Creator/Home.cpp", 'text += i < 2 ? QStringLiteral("s") : QString(); // not a count: seconds\n', True),
    ("Creator/Home.cpp", 'if (n != 1)\n    s += QStringLiteral(" more");\n', True),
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
