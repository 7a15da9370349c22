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
    # JSON under a name of the file's own, and the library's other entry points.
    ("AI/Provider/Reply.cpp", "using Tree = nlohmann::json;\nconst auto t = Tree::parse(body);\n", False),
    ("AI/Provider/Reply.cpp", "using Tree = oryn::Json;\nusing Reply = Tree;\nauto t = Reply::accept(body);\n", False),
    ("AI/Provider/Reply.cpp", "typedef QJsonDocument Doc;\nconst auto d = Doc::fromJson(body);\n", False),
    ("AI/Provider/Reply.cpp", "const auto t = Json::from_cbor(bytes);\n", False),
    ("AI/Provider/Reply.cpp", "const auto t = nlohmann::json::from_msgpack(bytes);\n", False),
    ("AI/Provider/Reply.cpp", 'const auto t = "{\\"a\\": 1}"_json;\n', False),
    ("AI/Provider/Reply.cpp", "Json tree;\nstd::istringstream(text) >> tree;\n", False),
    # A tokeniser written by hand, however its function is named.
    ("AI/Provider/Reply.cpp",
     "QString field(QStringView s)\n{\n    for (QChar c : s) {\n        if (c == u'{')\n            ++depth;\n"
     "        else if (c == u'\"')\n            quoted = !quoted;\n        else if (c == u':' && depth == 1)\n"
     "            return key;\n    }\n}\n", False),
    ("Creator/Sidecar.cpp",
     "switch (text[i]) {\ncase '[': open(); break;\ncase '\\\"': string(); break;\ncase ':': value(); break;\n}\n",
     False),
    # Look-alikes: other types' parse, a timecode's colon, an ASS override's braces.
    ("Core/Models/Clock.cpp", "using Combo = KeyCombo;\nconst auto k = Combo::parse(text);\n", True),
    ("Core/Models/Clock.cpp", "if (c == u':')\n    ++fields;\nif (c == u'[')\n    bracket();\n", True),
    ("Platform/Media/Ass.cpp", "if (c == u'{' || c == u'}')\n    out += u'\\\\';\nout += u'\"';\n", True),
    ("Core/Models/Clock.cpp", "// a reader that tests '{', '\"' and ':'\nint a = 0;\n", True),
    ("Core/Models/Clock.cpp", 'const char* s = "\'{\' \'\\"\' \':\'";\n', True),
    ("Core/Models/Clock.cpp", "const int n = 1'000'000;\nint total = value >> shift;\n", True),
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
