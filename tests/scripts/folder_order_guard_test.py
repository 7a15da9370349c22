#!/usr/bin/env python3
"""The folder-order check fails on an include that goes up or sideways and passes
on includes that go down or stay within a folder."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from guard_harness import SOURCE_ROOT, write_tree, run_script

CHECK = os.path.join(SOURCE_ROOT, "scripts", "check-folder-order.py")


def run_check(root):
    return run_script(CHECK, root)


def run_cycles(root):
    return subprocess.run([sys.executable, CHECK, "--cycles", root], capture_output=True, text=True)


# Every case: the including file, the included header, whether it is allowed.
CASES = [
    # down the order
    ("Core/Models/Timeline/Clip.h", "Platform/Foundation/Json.h", True),
    ("Platform/Media/Decoder.cpp", "Platform/Foundation/Json.h", True),
    ("Core/Engine/Edit.h", "Core/Models/Timeline/Clip.h", True),
    ("Core/Store/Store.h", "Core/Engine/Edit.h", True),
    ("Core/Store/Store.cpp", "Core/Services/Client.h", True),
    ("Core/CreatorStyle/Profile.h", "Core/Learning/Thresholds.h", True),
    ("Export/Exporter.cpp", "Core/Store/Store.h", True),
    ("Export/UI/ExportSheet.cpp", "Export/Exporter.h", True),
    ("Export/UI/ExportSheet.cpp", "Media/Cache.h", True),
    ("Views/Components/Button.cpp", "Theme/Colors.h", True),
    ("Views/Relink/Chooser.h", "Views/Components/Button.h", True),
    ("App/UI/MainWindow.cpp", "App/Menus/Menu.h", True),
    ("App/UI/MainWindow.cpp", "Export/UI/ExportSheet.h", True),
    ("main.cpp", "App/UI/MainWindow.h", True),
    ("Media/Cache.cpp", "Media/Pool.h", True),
    # up the order
    ("Platform/Foundation/Json.h", "Core/Models/Timeline/Clip.h", False),
    ("Core/Models/Timeline/Clip.h", "Core/Engine/Edit.h", False),
    ("Core/Engine/Builder.cpp", "Media/Cache.h", False),
    ("Core/Store/Store.h", "AI/Plan.h", False),
    ("Core/Learning/Thresholds.h", "Core/CreatorStyle/Profile.h", False),
    ("Media/Library.h", "App/Mode.h", False),
    ("Export/Exporter.cpp", "Theme/Colors.h", False),
    ("Theme/Colors.h", "Views/Components/Button.h", False),
    ("Views/Components/Button.h", "App/UI/MainWindow.h", False),
    # sideways between peers
    ("Export/Exporter.cpp", "Media/Cache.h", False),
    ("Platform/Media/Decoder.cpp", "Platform/Net/Http.h", False),
    ("Core/Style/Colors.h", "Core/Services/Client.h", False),
    ("Views/Relink/Chooser.h", "Export/UI/ExportSheet.h", False),
]


class FolderOrderCheck(unittest.TestCase):
    def test_cases(self):
        for source, header, ok in CASES:
            with self.subTest(f"{source} -> {header}"), tempfile.TemporaryDirectory() as root:
                write_tree(root, {
                    header: "#pragma once\n",
                    source: f'#include <vector>\n#include "{header}"\n',
                })
                result = run_check(root)
                if ok:
                    self.assertEqual(result.returncode, 0, result.stdout)
                else:
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(f"{source}:2:", result.stdout)
                    self.assertIn(header, result.stdout)

    def test_relative_includes_are_read_as_the_folder_they_reach(self):
        # Every case: the source, its include as written, the file it reaches, whether it holds.
        for source, written, reached, ok in [
            ("Core/Store/Audio/Mix.cpp", "../../../Views/Panels/Mixer.h", "Views/Panels/Mixer.h", False),
            ("Core/Store/Mix.cpp", "../Engine/Audio/Bus.h", "Core/Engine/Audio/Bus.h", True),
            ("Core/Engine/Edit.cpp", "../Store/EditorStore.h", "Core/Store/EditorStore.h", False),
            ("Core/Store/Mix.cpp", "Helper.h", "Core/Store/Helper.h", True),
        ]:
            with self.subTest(f"{source} -> {written}"), tempfile.TemporaryDirectory() as root:
                write_tree(root, {reached: "#pragma once\n", source: f'#include "{written}"\n'})
                result = run_check(root)
                self.assertEqual(result.returncode, 0 if ok else 1, result.stdout)
                if not ok:
                    self.assertIn(f"{source}:1:", result.stdout)
                    self.assertIn(reached, result.stdout)

    def test_headers_outside_the_tree_are_ignored(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"Core/Models/Timeline/Clip.h": '#include <QString>\n#include "App/NotHere.h"\n'})
            self.assertEqual(run_check(root).returncode, 0)

    def test_planted_copy_of_the_tree_fails_and_the_tree_passes(self):
        self.assertEqual(run_check(os.path.join(SOURCE_ROOT, "src")).returncode, 0,
                         run_check(os.path.join(SOURCE_ROOT, "src")).stdout)
        with tempfile.TemporaryDirectory() as temp:
            copy = os.path.join(temp, "src")
            shutil.copytree(os.path.join(SOURCE_ROOT, "src"), copy)
            planted = os.path.join(copy, "Core", "Engine", "Timeline", "TimelineRoleMute.cpp")
            with open(planted, encoding="utf-8") as f:
                text = f.read()
            with open(planted, "w", encoding="utf-8") as f:
                f.write('#include "Media/ThumbnailCache.h"\n' + text)
            result = run_check(copy)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("Core/Engine/Timeline/TimelineRoleMute.cpp:1: Core/Engine includes "
                          "Media/ThumbnailCache.h from a higher folder (Media)", result.stdout)


class DirectoryCycleCheck(unittest.TestCase):
    def test_two_directories_that_include_each_other_fail(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {
                "Core/Engine/Player.h": "#pragma once\n",
                "Core/Engine/Player.cpp": '#include "Core/Engine/Audio/Mix.h"\n',
                "Core/Engine/Audio/Mix.h": "#pragma once\n",
                "Core/Engine/Audio/Mix.cpp": '#include "Core/Engine/Player.h"\n',
            })
            result = run_cycles(root)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("cycle: Core/Engine <-> Core/Engine/Audio", result.stdout)
            self.assertIn("Core/Engine/Audio/Mix.cpp:1 -> Core/Engine/Player.h", result.stdout)
            # The folder order alone allows it: both sit in Core/Engine.
            self.assertEqual(run_check(root).returncode, 0, run_check(root).stdout)

            # Moving the shared header down ends the cycle.
            os.remove(os.path.join(root, "Core/Engine/Audio/Mix.cpp"))
            write_tree(root, {"Core/Engine/Audio/Mix.cpp": '#include "Core/Models/Timeline/Clip.h"\n',
                              "Core/Models/Timeline/Clip.h": "#pragma once\n"})
            self.assertEqual(run_cycles(root).returncode, 0, run_cycles(root).stdout)

    def test_a_circle_of_three_is_one_cycle_and_detail_belongs_to_its_parent(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {
                "Views/A/One.h": '#include "Views/B/Two.h"\n',
                "Views/B/Two.h": '#include "Views/C/Three.h"\n',
                "Views/C/Three.h": '#include "Views/A/detail/Four.h"\n',
                "Views/A/detail/Four.h": "#pragma once\n",
                "Views/A/Five.h": '#include "Views/A/detail/Four.h"\n',
            })
            result = run_cycles(root)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("cycle: Views/A <-> Views/B <-> Views/C", result.stdout)
            self.assertIn("1 cycle(s)", result.stdout)

    def test_the_tree_has_no_cycles(self):
        result = run_cycles(os.path.join(SOURCE_ROOT, "src"))
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main()
