#!/usr/bin/env python3
"""Rules the compiler holds in the application's own code, each snippet compiled
with the flags the build gives a file of oryn_platform and of oryn_core:
- no widget header is found below the views, by any spelling, while the Qt modules
  they do use still compile;
- a store cannot read or write the user defaults' stored data (documents, lists)
  itself, whatever its variable is called; the typed getters and setters stay open;
- nothing reaches the shared work pools but a job and the one named door
  (DirectWork, whose users a source check lists): work the caller joins
  (shareRuns) and the pools' sizes stay open;
- an effect's type is one of the named types or a stored value (JSON, a stored
  parameter) read through the one door: a literal, a string of any kind, text
  joined in code or a misspelt name does not make one, and a type does not compare
  with text.

  core_compile_rules_test.py BUILD_DIR [CoreWidgetIncludes.test_... ...]

Named tests run alone (CTest runs the rules as a few tests beside each other).
"""

import functools
import json
import os
import shlex
import subprocess
import sys
import tempfile
import unittest

BUILD = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ""

# Every case: the include, whether it compiles below the views.
CASES = [
    ("<QWidget>", False),
    ("<QtWidgets/QLabel>", False),
    ("<QtWidgets/qlabel.h>", False),
    ("<QtWidgets/QtWidgets>", False),
    ("<QtSvgWidgets/QSvgWidget>", False),
    ("<QtOpenGLWidgets/QOpenGLWidget>", False),
    ("<QString>", True),
    ("<QtCore/QString>", True),
    ("<QtGui/QImage>", True),
    ("<QtNetwork/QNetworkAccessManager>", True),
    # The widget library's own headers, by either kind of include.
    ('"Views/Components/PanelKit.h"', False),
    ("<Views/Components/PanelKit.h>", False),
    ('"App/Editor/UI/ORYNEditorLayout.h"', False),
    ('"Theme/OrynIcons.h"', False),
    ('"TimelineCanvas/TimelineCanvasHandlers.h"', True),
]


@functools.cache
def flags_of(target):
    """The compiler and flags of one file of `target`, without its source, its
    output and its precompiled header."""
    with open(os.path.join(BUILD, "compile_commands.json")) as f:
        entries = json.load(f)
    for entry in entries:
        command = entry.get("command") or shlex.join(entry.get("arguments", []))
        if f"/{target}.dir/" not in command:
            continue
        words, kept, skip = shlex.split(command), [], False
        for word in words:
            if skip:
                skip = False
            elif word in ("-o", "-c", "-include"):
                skip = True
            elif word != "-Winvalid-pch":
                kept.append(word)
        return kept, entry["directory"]
    raise AssertionError(f"no file of {target} in the build's compile commands")


# Every case: a store's use of the user defaults, whether it compiles.
DEFAULTS_CASES = [
    ("settings.setData(QStringLiteral(\"k\"), QByteArray(\"[]\"));", False),
    ("auto b = settings.dataValue(QStringLiteral(\"k\"));", False),
    ("auto l = UserDefaults::shared().stringListValue(QStringLiteral(\"k\"));", False),
    ("m_prefs->setStringList(QStringLiteral(\"k\"), {});", False),
    ("settings.setBool(QStringLiteral(\"k\"), true); (void)settings.int64Value(QStringLiteral(\"n\"));", True),
    ("(void)m_prefs->stringValue(QStringLiteral(\"k\")); m_prefs->setString(QStringLiteral(\"k\"), {});", True),
]

DEFAULTS_SNIPPET = """#include "Platform/Foundation/UserDefaults.h"
namespace oryn {{
struct Store {{
    UserDefaults& settings;
    UserDefaults* m_prefs;
    void save() {{ {} }}
}};
}}
"""


# Every case: a use of the shared pools, whether it compiles.
POOL_CASES = [
    ("(void)WorkPools::media();", False),
    ("WorkPools::start(WorkPools::longWork(), [] {});", False),
    ("(void)WorkPools::run(WorkPools::compute(), [] { return 1; });", False),
    ("WorkPools::startCompute([] {});", False),
    ("(void)WorkPools::serial(QStringLiteral(\"q\"));", False),
    ("WorkPools::shareRuns(2, [](int) {});", True),
    ("(void)WorkPools::computeThreads(); (void)WorkPools::mediaThreads();", True),
    ("(void)JobRegistry::media().start([](JobContext&) { return 1; });", True),
    ("DirectWork::startCompute([] {});", True),
]

POOL_SNIPPET = """#include "Platform/Foundation/DirectWork.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/WorkPools.h"
namespace oryn {{
void work() {{ {} }}
}}
"""


# Every case: a use of an effect's type, whether it compiles.
EFFECT_TYPE_CASES = [
    ('Effect e; e.type = "color_grade";', False),
    ('Effect e; e.type = u"color_grade"_s;', False),
    ('Effect e{.type = "blur"};', False),
    ('Effect e{.id = {}, .type = QStringLiteral("blur")};', False),
    ('const Effect e; (void)(e.type == "color_grade");', False),
    ('const Effect e; (void)(e.type == u"color_grade"_s);', False),
    ('const Effect e; (void)(u"color_grade"_s == e.type);', False),
    ('const Effect e; (void)(e.type != QLatin1String("lut"));', False),
    ('const QString text = u"lut"_s; Effect e; e.type = text;', False),
    ('const char* text = "lut"; Effect e; e.type = text;', False),
    ('const QString text = u"lut"_s; (void)EffectType(text);', False),
    ('(void)EffectType(u"lut");', False),
    ('takesType(u"lut"_s);', False),
    ('takesType("lut");', False),
    ('const QString text = EffectTypeName::lut;', False),
    ('(void)QString(EffectTypeName::lut);', False),
    ('Effect e; e.type = EffectTypeName::colourGrade;', False),
    ('Effect e; e.type = EffectTypeName::colorGrade;', True),
    ('Effect e{.type = EffectTypeName::gaussianBlur}; takesType(e.type);', True),
    ('constexpr EffectType kType = EffectTypeName::lut; const Effect e; (void)(e.type == kType);', True),
    # The door from stored data takes a reader's value only, never text.
    ('const QString stored = u"plugin_glare"_s; Effect e; e.type = EffectType::fromStored(stored);', False),
    ('(void)EffectType::fromStored(u"lut"_s);', False),
    ('(void)EffectType::fromStored("lut");', False),
    ('(void)EffectType::fromStored(QStringView(u"lut"));', False),
    ('const QString kind = u"eq"_s; (void)EffectType::fromStored(u"audio_"_s + kind);', False),
    ('(void)EffectType::fromStored(QLatin1String("audio_") + QLatin1String("eq"));', False),
    ('const Json stored = Json::parse("\\"plugin_glare\\""); Effect e; e.type = EffectType::fromStored(stored);'
     ' (void)e.type.name(); (void)e.type.isKnown();', True),
    ('const CodableValue stored(u"plugin_glare"_s); Effect e; e.type = EffectType::fromStored(stored);', True),
    ('(void)EffectTypeName::named(u"lut").value_or(EffectType());', True),
    ('(void)EffectType(QStringView(u"lut"));', False),
    ('QHash<EffectType, int> byType{{EffectTypeName::lut, 1}}; QSet<EffectType> seen{EffectTypeName::hdr};'
     ' (void)(EffectTypeName::lut < EffectTypeName::hdr);', True),
]

EFFECT_TYPE_SNIPPET = """#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include <nlohmann/json.hpp>
#include <QHash>
#include <QSet>
using namespace Qt::Literals::StringLiterals;
namespace oryn {{
void takesType(EffectType) {{}}
void use() {{ {} }}
}}
"""


def compiles(target, include, text=None):
    flags, directory = flags_of(target)
    with tempfile.NamedTemporaryFile("w", suffix=".cpp") as source:
        source.write(text if text is not None else f"#include {include}\n")
        source.flush()
        result = subprocess.run(flags + ["-fsyntax-only", source.name], cwd=directory, capture_output=True,
                                text=True)
    return result.returncode == 0, result.stderr


class CoreWidgetIncludes(unittest.TestCase):
    def test_each_include_in_each_library(self):
        for target in ("oryn_platform", "oryn_core"):
            for include, accepted in CASES:
                with self.subTest(target=target, include=include):
                    ok, errors = compiles(target, include)
                    self.assertEqual(ok, accepted, errors[-2000:])
                    # A module's folder is not on the path (<QWidget>); the stand-ins
                    # stop every spelling through Qt's include root.
                    if not accepted and include.startswith("<Qt"):
                        self.assertIn("widgets live in oryn_ui", errors)
                    elif not accepted and "/" in include:
                        self.assertIn("a header of the widget library", errors)

    def test_stored_data_is_the_persisted_values_alone(self):
        for target in ("oryn_platform", "oryn_core"):
            for statement, accepted in DEFAULTS_CASES:
                with self.subTest(target=target, statement=statement):
                    ok, errors = compiles(target, None, DEFAULTS_SNIPPET.format(statement))
                    self.assertEqual(ok, accepted, errors[-2000:])
                    if not accepted:
                        self.assertIn("private within this context", errors)

    def test_the_shared_pools_are_reached_through_jobs_or_the_door(self):
        for statement, accepted in POOL_CASES:
            with self.subTest(statement=statement):
                ok, errors = compiles("oryn_core", None, POOL_SNIPPET.format(statement))
                self.assertEqual(ok, accepted, errors[-2000:])
                if not accepted:
                    # The quotes around the name follow the compiler's locale.
                    self.assertRegex(errors, r"is not a member of .oryn::WorkPools.")

    def test_an_effect_type_is_made_from_its_name_or_stored_text_only(self):
        for statement, accepted in EFFECT_TYPE_CASES:
            with self.subTest(statement=statement):
                ok, errors = compiles("oryn_core", None, EFFECT_TYPE_SNIPPET.format(statement))
                self.assertEqual(ok, accepted, errors[-2000:])
                if not accepted:
                    # Refused for the type itself, not for a fault of the snippet.
                    first = next(line for line in errors.splitlines() if "error:" in line)
                    self.assertIn("EffectType", first, errors[-2000:])

    def test_the_views_still_include_widgets(self):
        ok, errors = compiles("oryn_ui", "<QtWidgets/QLabel>")
        self.assertTrue(ok, errors[-2000:])


if __name__ == "__main__":
    unittest.main()
