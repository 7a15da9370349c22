#!/usr/bin/env python3
"""The bounded-readers check fails on each planted reader of outside XML, JSON or
compressed data that passes the foundation's bounded edges, and passes on the
edges themselves, the listed exceptions, comments and strings."""

import os
import subprocess
import sys
import unittest

from guard_harness import SOURCE_ROOT, check_each_case, check_path, run_script

CASES = [
    ("Export/Interchange/XmlImport.cpp", "QXmlStreamReader reader(&file);\n", False),
    ("Export/Interchange/XmlImport.cpp", "auto* reader = new QXmlStreamReader(bytes);\n", False),
    ("Core/Store/Presets/PresetStore.cpp", "const Json j = Json::parse(bytes.toStdString());\n", False),
    ("Core/Store/Presets/PresetStore.cpp", "auto j = nlohmann::ordered_json::parse(text);\n", False),
    ("Media/Import/Sidecar.cpp", "const auto doc = QJsonDocument::fromJson(file.readAll());\n", False),
    ("Media/Import/Sidecar.cpp", "const QCborValue v = QCborValue::fromCbor(bytes);\n", False),
    ("Media/Import/Sidecar.cpp", "QCborStreamReader reader(bytes);\n", False),
    ("Media/Import/Bundle.cpp", "inflateInit2(&stream, 31);\n", False),
    ("Media/Import/Bundle.cpp", "const QByteArray raw = qUncompress(packed);\n", False),
    ("Platform/Foundation/Json.cpp", "const Json j = Json::parse(bytes);\n", True),
    ("Platform/Net/HttpContentDecoding.cpp", "inflateInit2(&stream, 31);\n", True),
    ("Core/Store/Presets/PresetStore.cpp", "const auto j = parseJson(bytes);\nSafeXmlReader reader(bytes);\n", True),
    ("Core/Store/Presets/PresetStore.cpp", "// never QJsonDocument::fromJson nor Json::parse here\n", True),
    ("Core/Store/Presets/PresetStore.cpp", 'const char* s = "QXmlStreamReader reader(x);";\n', True),
    ("Core/Store/Presets/PresetStore.cpp", "const QByteArray out = QJsonDocument(object).toJson();\n", True),
]


def run_check(root):
    return run_script(check_path("check-bounded-readers.py"), root)


class BoundedReadersCheck(unittest.TestCase):
    def test_each_case_alone(self):
        check_each_case(self, run_check, CASES)

    def test_the_repository_passes(self):
        result = subprocess.run([sys.executable, check_path("check-bounded-readers.py"), "src"], cwd=SOURCE_ROOT,
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_missing_folder_is_an_error(self):
        self.assertEqual(run_check(os.path.join(SOURCE_ROOT, "no-such-folder")).returncode, 2)


if __name__ == "__main__":
    unittest.main()
