#!/usr/bin/env python3
"""The long-functions check fails on a function longer than its limit, whatever its
signature looks like, and passes on one at the limit, on a table inside a function,
and on namespaces, classes and brace-initialised tables."""

import os
import unittest

from guard_harness import check_each_case, check_path, run_script


def body(lines):
    return "".join(f"    total += {i};\n" for i in range(lines))


def function(head, lines, opening="{\n"):
    return head + "\n" + opening + body(lines) + "}\n"


TABLE = "    static constexpr Entry entries[] = {\n" + "".join(f"        {{{i}, {i}}},\n" for i in range(150)) + "    };\n"

CASES = [
    ("Core/Plan.cpp", function("int plan(int a)", 101), False),
    ("Core/Plan.cpp", function("int plan(int a)", 100), True),
    ("Core/Plan.cpp", function("std::expected<Plan, QString> Plan::make(Input input) const", 140), False),
    # A constructor's initialiser list ends the signature.
    ("Views/Sheet.cpp", function("Sheet::Sheet(QWidget* parent)\n    : QWidget(parent)\n    , m_a(1)", 120), False),
    # Parameters over several lines.
    ("Core/Run.cpp", function("Outcome run(const Request& request,\n           const std::function<void()>& onDone)", 130),
     False),
    ("Core/Run.cpp", function("auto Run::next() -> std::optional<Frame>", 105), False),
    ("Theme/Symbols.cpp", "ORYN_SYMBOLS(Shared)\n{\n" + TABLE + "    return entries;\n}\n", True),
    ("Core/Plan.cpp", "namespace oryn {\n" + body(150) + "}\n", True),
    ("Core/Plan.cpp", "struct Plan\n{\n" + body(150) + "};\n", True),
    ("Core/Plan.cpp", "const int table[] =\n{\n" + body(150) + "};\n", True),
]


def run_check(root):
    return run_script(check_path("long-functions.py"), "--check", root)


class LongFunctionsCheck(unittest.TestCase):
    def test_each_case_alone(self):
        check_each_case(self, run_check, CASES)

    def test_a_lower_limit_is_held(self):
        import tempfile
        from guard_harness import write_tree
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"Core/Plan.cpp": function("int plan(int a)", 61)})
            self.assertEqual(run_check(root).returncode, 0)
            self.assertEqual(run_script(check_path("long-functions.py"), "--check", root, "60").returncode, 1)

    def test_without_check_it_only_lists(self):
        import tempfile
        from guard_harness import write_tree
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"Core/Plan.cpp": function("int plan(int a)", 101)})
            listed = run_script(check_path("long-functions.py"), root)
            self.assertEqual(listed.returncode, 0)
            self.assertIn("Core/Plan.cpp:1", listed.stdout)

    def test_a_missing_folder_or_a_bad_limit_is_an_error(self):
        self.assertEqual(run_check(os.path.join(os.path.dirname(__file__), "no-such-folder")).returncode, 2)
        self.assertEqual(run_script(check_path("long-functions.py"), "--check", "src", "many").returncode, 2)


if __name__ == "__main__":
    unittest.main()
