#!/usr/bin/env python3
"""The record codec check fails on a toJson that builds its object member by
member without a comment saying why the format needs it, wherever the file is; it
passes on a record written from its description, on a declaration, in a comment,
and on a hand-written codec whose own comment, right above it, says why. A reason
speaks for the function below it only: a second hand codec in the same file, or one
whose reason stands apart from it, fails. Codecs by other names (encode, decode,
write*, read*, *Json) that build or read JSON by hand are held to the same rule."""

import os
import tempfile
import unittest

from guard_harness import SOURCE_ROOT, write_tree, run_script

CHECK = os.path.join(SOURCE_ROOT, "scripts", "check-record-codecs.py")

BY_WRITER = 'Json toJson(const Preset& p)\n{\n    return JsonObjectWriter().put("id", p.id).put("gain", p.gain).take();\n}\n'
BY_MEMBERS = ('Json toJson(const Preset& p)\n{\n    std::vector<JsonMember> m;\n    m.emplace_back("id", toJson(p.id));\n'
              '    return jsonObjectFrom(std::move(m));\n}\n')
BY_INDEX = 'Json toJson(const Preset& p)\n{\n    Json j = Json::object();\n    j["id"] = toJson(p.id);\n    return j;\n}\n'
BY_SUBSCRIPT = 'Json toJson(const Preset& p)\n{\n    Json j;\n    j["id"] = toJson(p.id);\n    return j;\n}\n'
DESCRIBED = 'Json toJson(const Preset& p)\n{\n    return RecordJson::write(p);\n}\n'
DECLARED = 'Json toJson(const Preset& p);\nJsonObjectWriter writer;\n'
REASONED = '// Hand-written codec: the cue sheet keeps the broadcaster\'s member order.\n' + BY_WRITER
COMMENTED = '// was: return JsonObjectWriter().put("id", p.id).take();\n' + DESCRIBED
BARE_REASON = '// Hand-written codec:\n' + BY_WRITER
LIST_ARRAY = 'Json toJson(const Presets& p)\n{\n    Json a = Json::array();\n    for (auto& x : p.items) a.push_back(toJson(x));\n    return a;\n}\n'
BRACED = 'Json toJson(const Preset& p)\n{\n    return Json{{"id", p.id}, {"nits", p.nits}};\n}\n'
BRACED_RETURN = 'Json toJson(const Preset& p)\n{\n    return {{"id", p.id}};\n}\n'
BRACED_LOCAL = 'Json Preset::toJson() const\n{\n    Json j = {{"id", id}};\n    return j;\n}\n'
STATUS_WRITER = 'JsonStatus toJson(const Preset& p, Json& out)\n{\n    out = jsonObjectFrom({{"id", toJson(p.id)}});\n    return {};\n}\n'
# A reader's key typo ("nitz" for "nits") reads every stored value as missing.
READER = ('JsonStatus fromJson(const Json& j, Preset& out)\n{\n    JsonObjectReader r(j);\n'
          '    r.required("id", out.id).orDefault("nitz", out.nits, 100.0);\n    return r.status();\n}\n')
READER_CHAIN_ONLY = 'static JsonStatus fromJson(const Json& j, Preset& out)\n{\n    return read(j).required("nitz", out.nits);\n}\n'
READER_BY_INDEX = 'JsonStatus fromJson(const Json& j, Preset& out)\n{\n    out.nits = j["nitz"].get<double>();\n    return {};\n}\n'
READER_BY_FIND = ('std::optional<Preset> Preset::fromJson(const Json& j)\n{\n    const auto it = j.find("nitz");\n'
                  '    if (it == j.end()) return std::nullopt;\n    return Preset{it->get<double>()};\n}\n')
READER_BY_VALUE = 'Preset fromJson(const Json& j)\n{\n    return Preset{j.value("nitz", 100.0)};\n}\n'
READER_DESCRIBED = 'JsonStatus fromJson(const Json& j, Preset& out)\n{\n    return RecordJson::read(j, out);\n}\n'
READER_LIST = ('JsonStatus fromJson(const Json& j, Presets& out)\n{\n    for (const Json& e : j) {\n'
               '        Preset p;\n        if (auto s = fromJson(e, p); !s) return s;\n        out.items.push_back(p);\n    }\n'
               '    return {};\n}\n')
# Codecs by other names.
ENCODE = ('QByteArray encode(const Lock& l)\n{\n    Json j = Json::object();\n    j["pid"] = l.pid;\n'
          '    return encodeJson(j).value_or(QByteArray());\n}\n')
DECODE = ('std::optional<Lock> decode(const QByteArray& bytes)\n{\n    const auto j = parseJson(bytes);\n'
          '    const auto pid = j->find("pdi");\n    return Lock{pid->get<qint64>()};\n}\n')
WRITE_MANIFEST = ('bool Cache::writeManifest(const QString& folder, const Segment& s)\n{\n    Json j = Json::object();\n'
                  '    j["key"] = toJson(s.key);\n    return AtomicFile::writeJson(folder, j);\n}\n')
READ_SETTINGS = 'int readThreads(const Json& settings)\n{\n    return settings.value("encoderThread", 0);\n}\n'
NAMED_JSON = 'Json clipJson(const Clip& c)\n{\n    Json j = Json::object();\n    j["filePath"] = toJson(c.filePath);\n    return j;\n}\n'
NOT_JSON = 'bool writeFrame(Frame& f)\n{\n    f.planes["luma"] = 1;\n    return true;\n}\n'
REASON_FOR_ONE = '// Hand-written codec: the lock file is read by other hosts in this layout.\n'


def run_check(*roots):
    return run_script(CHECK, *roots)


# Every case: the file's text, whether the check accepts it (unlisted), and the
# line it names when it does not.
CASES = [
    ("writer chain", BY_WRITER, False, 1),
    ("members then object", BY_MEMBERS, False, 1),
    ("object by index", BY_INDEX, False, 1),
    ("tree by subscript", BY_SUBSCRIPT, False, 1),
    ("second definition", DESCRIBED + "\n" + BY_WRITER, False, 6),
    ("described", DESCRIBED, True, None),
    ("declaration only", DECLARED, True, None),
    ("a reason given", REASONED, True, None),
    ("only in a comment", COMMENTED, True, None),
    ("a reason left empty", BARE_REASON, False, 2),
    ("a list, not a record", LIST_ARRAY, True, None),
    ("braced object", BRACED, False, 1),
    ("braced return", BRACED_RETURN, False, 1),
    ("braced local of a member writer", BRACED_LOCAL, False, 1),
    ("a status-returning writer", STATUS_WRITER, False, 1),
    ("reader by object reader", READER, False, 1),
    ("reader by a key chain", READER_CHAIN_ONLY, False, 1),
    ("reader by subscript", READER_BY_INDEX, False, 1),
    ("reader by find", READER_BY_FIND, False, 1),
    ("reader by value", READER_BY_VALUE, False, 1),
    ("reader after a described writer", DESCRIBED + "\n" + READER_BY_INDEX, False, 6),
    ("described reader", READER_DESCRIBED, True, None),
    ("reader of a list", READER_LIST, True, None),
    ("a reader with a reason", "// Hand-written codec: entries before the rename keep the old key.\n" + READER, True,
     None),
    # A reason covers the function right below it, not the file.
    ("a second codec after a reasoned one", REASONED + "\n" + READER_BY_INDEX, False, 7),
    ("a reason apart from its function", REASON_FOR_ONE + "\n" + BY_WRITER, False, 3),
    ("a reason above a doc comment", REASON_FOR_ONE + "/// Writes the preset.\n" + BY_WRITER, True, None),
    ("a reason above a template line", REASON_FOR_ONE + "template <class T>\n" + BY_WRITER, True, None),
    ("a block comment reason", "/* Hand-written codec: the cue sheet's own layout. */\n" + BY_WRITER, True, None),
    ("a reason at the file's top only", REASON_FOR_ONE + "\nint kVersion = 2;\n\n" + BY_WRITER, False, 5),
    ("each codec with its own reason", REASON_FOR_ONE + BY_WRITER + "\n" + REASON_FOR_ONE + READER, True, None),
    ("a hand encode", ENCODE, False, 1),
    ("a hand decode", DECODE, False, 1),
    ("a hand write of a manifest", WRITE_MANIFEST, False, 1),
    ("a hand read of one key", READ_SETTINGS, False, 1),
    ("a writer named for its JSON", NAMED_JSON, False, 1),
    ("an encode with a reason", REASON_FOR_ONE + ENCODE, True, None),
    ("a write that is no JSON", NOT_JSON, True, None),
    ("an encode after a reasoned decode", REASON_FOR_ONE + DECODE + "\n" + ENCODE, False, 9),
    # A writer known by what it returns, whatever its name.
    ("a snapshot returning JSON built by hand",
     "Json snapshot(const Preset& p)\n{\n    Json j = Json::object();\n    j[\"name\"] = toJson(p.name);\n    return j;\n}\n",
     False, 1),
    ("a member returning an optional JSON built by hand",
     "std::optional<Json> Preset::asTree() const\n{\n    return Json{{\"name\", toJson(name)}};\n}\n", False, 1),
    ("the same with its reason",
     "// Hand-written codec: the other program's layout.\nJson snapshot(const Preset& p)\n{\n    Json j = Json::object();\n"
     "    j[\"name\"] = toJson(p.name);\n    return j;\n}\n", True, None),
    ("a function returning JSON it does not build", "Json snapshot(const Preset& p)\n{\n    return toJson(p);\n}\n",
     True, None),
]


class RecordCodecs(unittest.TestCase):
    def test_each_case_alone(self):
        for name, text, accepted, line in CASES:
            with self.subTest(case=name), tempfile.TemporaryDirectory() as root:
                write_tree(root, {"Core/Models/Preset.cpp": text})
                result = run_check(root)
                self.assertEqual(result.returncode, 0 if accepted else 1, result.stdout + result.stderr)
                if not accepted:
                    self.assertIn(f"Core/Models/Preset.cpp:{line}:", result.stdout)

    def test_every_file_of_every_root_is_read(self):
        with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
            write_tree(first, {"Core/Models/Preset.cpp": BY_WRITER, "Core/Models/Other.cpp": DESCRIBED})
            write_tree(second, {"Media/Cue.cpp": BY_INDEX})
            result = run_check(first, second)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn(f"{first}/Core/Models/Preset.cpp:1:", result.stdout)
            self.assertIn(f"{second}/Media/Cue.cpp:1:", result.stdout)
            self.assertNotIn("Other.cpp", result.stdout)

    def test_a_list_of_exceptions_is_not_taken(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"Core/Models/Preset.cpp": BY_WRITER})
            self.assertEqual(run_check("--to-convert", "list.txt", root).returncode, 2)

if __name__ == "__main__":
    unittest.main()
