#!/usr/bin/env python3
"""The duplicated-type guard fails on a planted second definition and stays quiet
on what is not one (forward declarations, nested and local types, private types,
specialisations, other namespaces)."""

import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

SOURCE_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
GUARD = os.path.join(SOURCE_ROOT, "scripts", "check-type-definitions.py")


def run_guard(*roots):
    return subprocess.run([sys.executable, GUARD, *roots], capture_output=True, text=True)


def write_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(textwrap.dedent(text))


ONE = "namespace oryn {\nstruct Look { int a = 0; };\n}\n"

# (case, files, duplicated qualified name or None)
CASES = [
    ("two headers define one struct",
     {"A/Look.h": ONE, "B/Look.h": "namespace oryn {\nstruct Look { double b; };\n}\n"},
     "oryn::Look"),
    ("a class in a header and a struct in a source file",
     {"A/Look.h": ONE, "B/Other.cpp": "namespace oryn {\nclass Look : public Base {\n};\n}\n"},
     "oryn::Look"),
    ("two scoped enums with a base type",
     {"A/Mode.h": "namespace oryn {\nenum class Mode : int { a, b };\n}\n",
      "B/Options.h": "namespace oryn {\nenum class Mode { a };\n}\n"},
     "oryn::Mode"),
    ("a final class after a macro statement without a semicolon",
     {"A/Store.h": "namespace oryn {\nQ_DECLARE_LOGGING_CATEGORY(lcStore)\nclass Store final : public QObject {\n    Q_OBJECT\n};\n}\n",
      "B/Store.h": "namespace oryn {\nclass Store {};\n}\n"},
     "oryn::Store"),
    ("nested namespaces written both ways",
     {"A/T.h": "namespace oryn::detail {\nstruct T {};\n}\n",
      "B/T.h": "namespace oryn {\nnamespace detail {\nstruct T {};\n}\n}\n"},
     "oryn::detail::T"),
    ("a class template",
     {"A/Box.h": "namespace oryn {\ntemplate <class T, class U = int>\nstruct Box { T t; };\n}\n",
      "B/Box.h": "namespace oryn {\ntemplate <typename T>\nclass Box {};\n}\n"},
     "oryn::Box"),
    ("forward declarations and a friend do not count",
     {"A/Look.h": ONE,
      "B/User.h": "namespace oryn {\nstruct Look;\nclass Other { friend struct Look; };\nenum class Mode : int;\n}\n"},
     None),
    ("types nested in classes with the same name",
     {"A/One.h": "namespace oryn {\nstruct One { struct Preset { int a; }; enum class Kind { x }; };\n}\n",
      "B/Two.h": "namespace oryn {\nclass Two { public: struct Preset { double b; }; enum class Kind { y }; };\n}\n"},
     None),
    ("types local to functions and in anonymous namespaces",
     {"A/One.cpp": "namespace oryn {\nnamespace {\nstruct Row { int a; };\n}\nvoid f() { struct Local { int a; }; }\n}\n",
      "B/Two.cpp": "namespace oryn {\nnamespace {\nstruct Row { double b; };\n}\nint g() { struct Local { int b; }; return 0; }\n}\n"},
     None),
    ("specialisations of one template",
     {"A/Traits.h": "namespace oryn {\ntemplate <class T> struct Traits;\n}\n",
      "B/Look.h": "namespace oryn {\nstruct Look {};\ntemplate <>\nstruct Traits<Look> { static constexpr int n = 1; };\n}\n",
      "C/Mode.h": "namespace oryn {\nenum class Mode { a };\ntemplate <>\nstruct Traits<Mode> { static constexpr int n = 2; };\n}\n"},
     None),
    ("one name in two namespaces",
     {"A/Look.h": ONE, "B/Look.h": "namespace other {\nstruct Look {};\n}\n"},
     None),
    ("names in comments, strings and macros",
     {"A/Look.h": ONE,
      "B/Text.h": textwrap.dedent('''\
          // struct Look { int x; };
          /* class Look {
             }; */
          #define MAKE struct Look { };
          namespace oryn {
          inline const char* text() { return "struct Look { };"; }
          inline const char* raw() { return R"(class Look { })"; }
          constexpr int big = 1'000'000;
          }
          ''')},
     None),
    ("a variable of an elaborated type and an out-of-line member type",
     {"A/Look.h": ONE,
      "B/Use.cpp": "namespace oryn {\nstruct Look value = {};\nstruct Outer::Look { int z; };\n}\n"},
     None),
]


class TypeDefinitionGuard(unittest.TestCase):
    def test_cases(self):
        for case, files, duplicated in CASES:
            with self.subTest(case), tempfile.TemporaryDirectory() as root:
                write_tree(root, files)
                result = run_guard(root)
                if duplicated:
                    self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                    self.assertIn(f"type {duplicated} is defined more than once", result.stdout)
                else:
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_reports_every_place_with_its_line(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"A/Look.h": "\n\n" + ONE, "B/Look.h": ONE})
            result = run_guard(root)
            self.assertIn(os.path.join(root, "A", "Look.h") + ":4", result.stdout)
            self.assertIn(os.path.join(root, "B", "Look.h") + ":2", result.stdout)

    def test_planted_copy_of_the_tree_fails_and_the_tree_passes(self):
        self.assertEqual(run_guard(os.path.join(SOURCE_ROOT, "src")).returncode, 0)
        with tempfile.TemporaryDirectory() as temp:
            copy = os.path.join(temp, "src")
            shutil.copytree(os.path.join(SOURCE_ROOT, "src"), copy)
            # A second definition of a model type, as a feature folder might add it.
            with open(os.path.join(copy, "Export", "ExportOptions.h"), "a", encoding="utf-8") as f:
                f.write("\nnamespace oryn {\nstruct MediaAsset { int id = 0; };\n}\n")
            result = run_guard(copy)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("type oryn::MediaAsset is defined more than once", result.stdout)
            self.assertIn(os.path.join(copy, "Core", "Models", "Media", "MediaAsset.h"), result.stdout)

    def test_missing_folder_is_an_error(self):
        self.assertEqual(run_guard("/nonexistent/folder").returncode, 2)


if __name__ == "__main__":
    unittest.main()
