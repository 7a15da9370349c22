#!/usr/bin/env python3
"""The unbuilt-texts check fails on a string that promises a feature later
("not available yet", "coming soon", "future update", in any case) and passes on
the same words in comments, on other wording and on the listed places."""

import os
import tempfile
import unittest

from guard_harness import SOURCE_ROOT, write_tree, run_script, check_each_case

CHECK = os.path.join(SOURCE_ROOT, "scripts", "check-unbuilt-texts.py")


def run_check(*roots):
    return run_script(CHECK, *roots)


# Every case: the file, its text, whether the check accepts it.
CASES = [
    ("Views/Panel.cpp", 'b->setToolTip(QStringLiteral("Matching is not available yet"));\n', False),
    ("App/Menus/Menu.cpp", 'return u"Coming Soon"_s;\n', False),
    ("Core/Store/Sheet.h", 'constexpr auto k = "Remapping arrives in a future update.";\n', False),
    ("Views/Two.cpp", 'int a = 0;\nsay(QStringLiteral("X is not available yet."));\n', False),
    ("Views/Panel.cpp", "// the old text said it was not available yet\n", True),
    ("Views/Panel.cpp", "/* coming soon:\n   a future update */\nint a = 0;\n", True),
    ("Views/Panel.cpp", 'say(QStringLiteral("Scene matching runs from Shot Match."));\n', True),
    ("AI/Studio/GenerativeStudioStore.h",
     '"Cloud video generation is not yet available \\u2014 the API will be connected in a future update.";\n', True),
    # A listed file is allowed only its listed line.
    ("AI/Studio/GenerativeStudioStore.h", 'QStringLiteral("Styles arrive in a future update");\n', False),
]


class UnbuiltTexts(unittest.TestCase):
    def test_each_case_alone(self):
        check_each_case(self, run_check, CASES)

    def test_the_line_number_is_the_texts(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"Views/Two.cpp": '// x\n/* y\n */\nsay("Coming soon");\n'})
            self.assertIn("Views/Two.cpp:4:", run_check(root).stdout)

    def test_a_missing_folder_is_a_bad_argument(self):
        with tempfile.TemporaryDirectory() as root:
            self.assertEqual(run_check(os.path.join(root, "absent")).returncode, 2)


if __name__ == "__main__":
    unittest.main()
