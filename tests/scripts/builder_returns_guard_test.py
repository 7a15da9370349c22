#!/usr/bin/env python3
"""The builder-returns check fails on a lambda with no return type whose one
return joins text with +, however the text is written, and passes on a lambda
that names its type, on a return wrapped in a type, on a choice, a comparison,
a std::string, arithmetic, a longer body, and on comments and strings."""

import os
import unittest

from guard_harness import SOURCE_ROOT, run_script, check_each_case

CHECK = os.path.join(SOURCE_ROOT, "scripts", "check-builder-returns.py")


def run_check(*roots):
    return run_script(CHECK, *roots)


# Every case: the file, its text, whether the check accepts it.
CASES = [
    ("Views/Ages.cpp",
     'const auto ago = [](qint64 n, const char* unit) {\n'
     '    return CountText::of(n, QString::fromLatin1(unit)) + QStringLiteral(" ago");\n};\n', False),
    ("Views/Names.cpp", 'auto f = [&](const Clip& c) { return c.name + u" (copy)"_s; };\n', False),
    ("Views/Names.cpp", 'auto f = [](const QString& a) mutable { return a + QLatin1String("/x"); };\n', False),
    ("Views/Names.cpp", 'auto f = [&] () { return tr("Take") + name; };\n', False),
    ("Views/Names.cpp", 'auto f = [=](int n) noexcept { return QString::number(n) + "%"; };\n', False),
    ("Views/Names.cpp", 'auto f = [](int n) { return QStringLiteral("%1").arg(n) + unit; };\n', False),
    # Named types, wrapped returns and what is no string.
    ("Views/Ages.cpp",
     'const auto ago = [](qint64 n, const char* unit) -> QString {\n'
     '    return CountText::of(n, QString::fromLatin1(unit)) + QStringLiteral(" ago");\n};\n', True),
    ("Views/Names.cpp", 'auto f = [&](const Clip& c) { return QString(c.name + u" (copy)"_s); };\n', True),
    ("Views/Names.cpp", 'auto f = [&](const Clip& c) { return Result{c.name + u"!"_s, 0}; };\n', True),
    ("Views/Names.cpp", 'auto f = [&](bool e) { return e ? QString() : key + QLatin1Char(\'/\') + id; };\n', True),
    ("Views/Names.cpp", 'auto f = [&](const Clip& k) { return k.name == base + QStringLiteral(" (sub)"); };\n', True),
    ("Views/Names.cpp", 'auto f = [](const auto& p) { return std::to_string(p.n) + "bpm"; };\n', True),
    ("Views/Names.cpp", 'auto f = [](int a, int b) { return a + b; };\n', True),
    ("Views/Names.cpp", 'auto f = [&]() { return list(u"a") + list(u"b"); };\n', True),
    ("Views/Names.cpp", 'auto f = [&]() { const QString s = a + u"b"_s; return s; };\n', True),
    ("Views/Names.cpp", '// auto f = [](QString a) { return a + u"x"_s; };\nint x = 0;\n', True),
    ("Views/Names.cpp", 'say("auto f = [](QString a) { return a + u\\"x\\"_s; };");\n', True),
]


class BuilderReturnsGuardTest(unittest.TestCase):
    def test_each_case(self):
        check_each_case(self, run_check, CASES)

    def test_the_tree_holds(self):
        result = run_check(os.path.join(SOURCE_ROOT, "src"))
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_a_missing_folder_is_a_bad_argument(self):
        self.assertEqual(run_check("/nonexistent-folder-for-this-check").returncode, 2)


if __name__ == "__main__":
    unittest.main()
