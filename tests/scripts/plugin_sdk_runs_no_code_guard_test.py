#!/usr/bin/env python3
"""The plugin-catalogue check fails on each planted way to load or run a bundle's
code, and passes on the catalogue's own reading and on comments."""

import unittest

from guard_harness import check_each_case, check_path, run_script

CASES = [
    ("PluginCatalog.cpp", "QLibrary library(bundle.filePath(u\"main.so\"_s));\n", False),
    ("PluginCatalog.cpp", "QPluginLoader loader(path);\nloader.instance();\n", False),
    ("PluginCatalog.cpp", "#include <dlfcn.h>\n", False),
    ("PluginCatalog.cpp", "void* h = dlopen(path, RTLD_NOW);\n", False),
    ("PluginCatalog.h", "QProcess m_runner;\n", False),
    ("PluginScripts.cpp", "QJSEngine engine; engine.evaluate(script);\n", False),
    ("PluginCatalog.cpp", "// never dlopen, QLibrary or QProcess: a bundle's code is not run\nint x = 0;\n", True),
    ("PluginCatalog.cpp", "const auto manifest = readManifest(bundle);\n", True),
]


def run_check(root):
    return run_script(check_path("check-plugin-sdk-runs-no-code.py"), root)


class PluginSdkRunsNoCodeCheck(unittest.TestCase):
    def test_each_case_alone(self):
        check_each_case(self, run_check, CASES)

    def test_a_folder_without_sources_fails(self):
        import tempfile
        with tempfile.TemporaryDirectory() as root:
            self.assertEqual(run_check(root).returncode, 1)


if __name__ == "__main__":
    unittest.main()
