#!/usr/bin/env python3
"""The range-temporaries check fails on a loop over a std::optional returned by
value and reached through ->, .value() or *, and passes on a named copy, on an
optional returned by reference, on a value extended by plain member access, on an
overload that returns a pointer, and on comments and strings."""

import os
import tempfile
import unittest

from guard_harness import SOURCE_ROOT, run_script

CHECK = os.path.join(SOURCE_ROOT, "scripts", "check-range-temporaries.py")

HEADER = """
#include <optional>
struct Timeline { QList<Clip> primaryStoryline; };
struct Store {
    std::optional<Timeline> currentTimeline() const;
    const std::optional<Plan>& activePlan() const;
    std::optional<QList<Clip>> clipsNamed(const QString& name) const;
    Timeline snapshot() const;
};
std::optional<Clip> findClip(const Timeline& timeline, const QString& id);
const Clip* findClip(const Timeline& timeline, QStringView id);
std::optional<KeyCombo> parse(const QString& text);
QList<Binding> bindings(const KeyCombo& combo);
"""

# Every case: a statement inside a test body, whether the check accepts it.
CASES = [
    ("for (const Clip& c : store->currentTimeline()->primaryStoryline) use(c);", False),
    ("for (const Clip& c : store.currentTimeline().value().primaryStoryline) use(c);", False),
    ("for (const Clip& c : *store.clipsNamed(name)) use(c);", False),
    ("for (const Clip& c : store.clipsNamed(name).value()) use(c);", False),
    ("for (const Effect& e : findClip(*store.currentTimeline(), id)->details().effects) use(e);", False),
    ("const auto t = store.currentTimeline();\n    for (const Clip& c : t->primaryStoryline) use(c);", True),
    ("for (const Stage& s : d->activePlan()->stages) use(s);", True),
    ("for (const Clip& c : store.snapshot().primaryStoryline) use(c);", True),
    ("for (const Clip& c : store.currentTimeline().value_or(Timeline()).primaryStoryline) use(c);", True),
    ("for (const Binding& b : bindings(*parse(text))) use(b);", True),
    ("for (int i = 0; i < store->currentTimeline()->primaryStoryline.size(); ++i) use(i);", True),
    ("// for (const Clip& c : store->currentTimeline()->primaryStoryline)", True),
    ('const char* text = "for (const Clip& c : store->currentTimeline()->primaryStoryline)";', True),
]


def run_check(root):
    return run_script(CHECK, root)


class RangeTemporariesCheck(unittest.TestCase):
    def test_each_case_alone(self):
        for statement, accepted in CASES:
            with self.subTest(statement=statement), tempfile.TemporaryDirectory() as root:
                with open(os.path.join(root, "Store.h"), "w", encoding="utf-8") as f:
                    f.write(HEADER)
                with open(os.path.join(root, "SomeTest.cpp"), "w", encoding="utf-8") as f:
                    f.write('#include "Store.h"\nTEST(Some, Case)\n{\n    ' + statement + "\n}\n")
                result = run_check(root)
                self.assertEqual(result.returncode == 0, accepted, result.stdout + result.stderr)
                if not accepted:
                    self.assertIn("SomeTest.cpp:", result.stdout)

    def test_a_missing_folder_is_a_bad_argument(self):
        self.assertEqual(run_check(os.path.join(SOURCE_ROOT, "no-such-folder")).returncode, 2)


if __name__ == "__main__":
    unittest.main()
