#!/usr/bin/env python3
"""The foundation guards fail on stored data read or written with the user
defaults' data accessors, and on the shared pools reached without a job
(WorkPools' old calls, the DirectWork door) outside Platform/Foundation and the
door's listed users;
they pass on the same code inside it, in comments, in strings, on other objects'
setData and in the listed exceptions. They fail on a list kept as JSON text through
the text setting (setString or stringValue in a function that encodes or parses
JSON) and on a QSettings outside the listed readers of other programs' files. They fail on an effect type spelt as a
literal outside the header that names them all, and pass on a one-word name
used as an ordinary word and on a line whose comment marks it as not a type.
They fail on a symbol table or an id-to-handler row outside the files that
declare them, on a waiting-list panel that landed, on a panel factory that
casts its context's session, and on a panel's writer, row name or flag in the
central effect writer. They fail on a key-list row, the key of a declared command
listed beside its text by hand, or a handler bound to a declared command's id by its
text, outside that command's declaration."""

import os
import tempfile
import unittest

from guard_harness import SOURCE_ROOT, write_tree, run_script

CHECK = os.path.join(SOURCE_ROOT, "scripts", "check-foundation-guards.py")


def run_check(*roots):
    return run_script(CHECK, *roots)


# Every case: the file, its text, whether the check accepts it.
CASES = [
    # A whole file written past AtomicFile.
    ("Core/Store/Presets/PresetStore.cpp", "QSaveFile file(path);\nfile.open(QIODevice::WriteOnly);\n", False),
    ("Export/Stills/StillWriter.cpp", "#include <QSaveFile>\n", False),
    ("Platform/Foundation/AtomicFile.cpp", "QSaveFile file(path);\n", True),
    ("Platform/Media/CafStream.cpp", "QSaveFile file;\n", True),
    ("Core/Store/Presets/PresetStore.cpp", "// never a QSaveFile of its own\nAtomicFile::write(path, bytes);\n", True),
    ("Core/Store/Layout/Store.cpp", "auto b = m_defaults.dataValue(QLatin1String(kKey));\n", False),
    ("Core/Store/Layout/Store.cpp", "m_defaults.setData(key, bytes);\n", False),
    ("Core/Input/Keys.cpp", "defaults->setStringList(key, list);\n", False),
    ("Export/Recent.cpp", "auto l = UserDefaults::shared().stringListValue(key);\n", False),
    ("Creator/Brief.cpp", "if (const auto s = defaults.dataValue(name); s) {}\n", False),
    ("Platform/Foundation/PersistedStore.cpp", "return m_defaults->dataValue(name);\n", True),
    ("Views/Panel.cpp", "mime->setData(QStringLiteral(\"x\"), bytes); action->setData(key);\n", True),
    ("Core/Store/Flags.cpp", "const bool on = m_defaults.boolValue(key).value_or(false);\n", True),
    ("Core/Store/Notes.cpp", "// never m_defaults.setData(key, bytes) here\n", True),
    ("Core/Store/Text.cpp", 'const char* s = "defaults.dataValue(";\n', True),
    # A list kept as JSON text through the text setting, and settings beside the defaults.
    ("Core/Store/Recent.cpp", "void save() { m_defaults.setString(kKey, QString::fromUtf8(*encodeJson(toJson(m_items)))); }\n",
     False),
    ("Core/Store/Recent.cpp", "void save() { m_defaults->setString(kKey, QString::fromStdString(list.dump())); }\n", False),
    ("Core/Store/Recent.cpp", "void load() { const auto t = m_defaults.stringValue(kKey); m_items = parseJson(t->toUtf8()); }\n",
     False),
    ("Core/Store/Recent.cpp", "void save() { m_defaults.setString(kKey, m_name); }\n", True),
    ("Core/Store/Layout/Store.cpp", "QSettings settings(path, QSettings::IniFormat);\n", False),
    ("Core/Store/Layout/Store.cpp", "#include <QSettings>\n", False),
    ("Theme/SystemColorScheme.cpp", "QSettings ini(path, QSettings::IniFormat);\n", True),
    ("Core/Store/Layout/Store.cpp", "// never a QSettings here\n", True),
    ("Core/Store/Compositing/Masks.cpp", "WorkPools::run(WorkPools::longWork(), [] {});\n", False),
    ("Views/Editor/Viewer/Panel.cpp", "FutureThen::on(WorkPools::run(WorkPools::media(), f), this, g);\n", False),
    ("Platform/Media/Kernel.cpp", "auto f = WorkPools::run(WorkPools::compute(), work);\n", False),
    ("Platform/Foundation/JobRegistry.cpp", "auto f = WorkPools::run(WorkPools::compute(), work);\n", True),
    ("Media/Viewer/ViewerPlayer.cpp", "auto f = WorkPools::run(WorkPools::media(), work);\n", True),
    ("Core/Store/Jobs.cpp", "// not WorkPools::run( but a JobSlot\nJobSlot<int> m_job;\n", True),
    ("Core/Models/Keys.cpp", 'if (e.type == u"chroma_key") {}\n', False),
    ("Panels/Rows.cpp", '    .effectType = u"color_grade"_s,\n', False),
    ("Core/Store/Catalogue.cpp", 'video("keyer", "luma_key");\n', False),
    ("Core/Engine/Span.cpp", 'if (effect.type != QLatin1String("transition")) {}\n', False),
    ("AI/Diff.cpp", 'return type.contains(QLatin1String("lut"));\n', False),
    ("Core/Models/Entry.h", 'field("lut", &Entry::lut)\n', True),
    ("Core/Store/Sounds.cpp", 'tags = {"transition", "fast"};\n', True),
    ("Core/Store/Notes.cpp", '// a "chroma_key" effect is named from EffectTypeName\n', True),
    ("Core/Models/Keys.cpp", "if (e.type == EffectTypeName::chromaKey) {}\n", True),
    # A new or misspelt type names an effect nothing draws.
    ("Core/Models/Keys.cpp", 'if (e.type == u"chroma_kee") {}\n', False),
    ("Actions/Apply/Key.cpp", 'effect.type = QStringLiteral("lumakey");\n', False),
    ("Core/Engine/Grade.cpp", 'e.type = u"film_grian"_s;\n', False),
    ("Core/Engine/Grade.cpp", 'if (QLatin1String("glitter") == effect.type) {}\n', False),
    ("Core/Engine/Span.cpp", 'dissolve.type = QStringLiteral("crossfade");\n', True),
    ("Core/Engine/Span.cpp", 'if (t.type == u"wipe_left") {}\n', True),
    ("Core/Store/Audio/Chain.cpp", 'e.type = QStringLiteral("audio_") + storedKind(kind);\n', True),
    ("Core/Store/Audio/Chain.cpp", 'e.type = u"lumakey"_s; // not an effect type: the browser row\'s id\n', True),
    ("AI/Director/DedicatedStageBodies.cpp", 'if (type == QLatin1String("flash")) {}\n', True),
    ("Core/Models/Effects/EffectTypeName.h", 'inline constexpr QLatin1String chromaKey{"chroma_key"};\n', True),
    ("Theme/Icons.cpp", 'constexpr SymbolEntry kRows[] = {{u"tray", u"mail-folder-inbox"}};\n', False),
    ("Views/Panels/Audio/Eq/Eq.symbols.cpp", 'static constexpr oryn::SymbolEntry e[] = {{u"a", u"b"}};\n', True),
    ("Core/Style/SymbolTable.h", "bool declare(std::span<const SymbolEntry> entries);\n", True),
    ("App/Editor/Wiring/Rows.cpp", '    {"undo", [](EditorCommandActions& a) { a.undo(); }},\n', False),
    ("App/Commands/Edit.commands.cpp", '    {"undo", [](EditorCommandActions& a) { a.undo(); }},\n', True),
    ("App/Editor/Wiring/Bind.cpp", 'bind(u"matchColor"_s, [](EditorCommandActions& a) { a.match(); });\n', True),
    ("Panels/EffectWriterVideoRows.cpp", '        Row{.name = u"grain"_s, .showFlag = u"showGrainPanel"_s,\n', False),
    ("Panels/Grain.cpp", 'registry.declare({.name = u"grain"_s, .showFlag = u"showGrainPanel"_s});\n', False),
    ("Views/Panels/Video/Grain/Grain.effectrows.cpp", 'registry.declare({.name = u"grain"_s, .showFlag = u"showGrainPanel"_s});\n', True),
    ("Actions/EffectWriter/EffectWriterRows.cpp", "PanelApply::close(context, row.showFlag);\n", True),
    ("Actions/EffectWriter/EffectWriterRows.cpp", "copy.showFlag = flag; if (row.showFlag == flag) {}\n", True),
    ("Actions/EffectWriter/EffectWriterRowTable.h", '///  registry.declare({.name = "grain", .showFlag = "showGrainPanel"});\n', True),
    # A panel's writer lives beside its rows; the central effect writer keeps the one
    # write path and what the writers share, and names no panel's row or flag.
    ("Actions/EffectWriter/EffectWriterCallbacks.cpp", "void grain(const PanelApplyContext& context, const Grain& g)\n", False),
    ("Actions/EffectWriter/EffectWriterExceptions.h", "void applyGrain(const oryn::PanelApplyContext &c, const Json& l);\n", False),
    ("Actions/EffectWriter/EffectWriterRows.cpp", "WriteOutcome apply(const PanelApplyContext& context, const Json& a)\n", True),
    ("Actions/EffectWriter/EffectWriterShared.h", "bool storable(const PanelApplyContext& context, const Json& list);\n", True),
    ("Actions/EffectWriter/EffectWriterRows.cpp", '    EffectWriterRows::apply(context, u"grain"_s, toJson(g));\n', False),
    ("Actions/EffectWriter/EffectWriterShared.cpp", 'const EffectWriterRow* m = find(QStringLiteral("advancedColor"));\n', False),
    ("Actions/EffectWriter/EffectWriterShared.cpp", 'PanelApply::close(context, u"showGrainPanel"_s);\n', False),
    ("Actions/EffectWriter/EffectWriterRows.cpp", "return row ? apply(context, *row, argument) : WriteOutcome::stopped;\n", True),
    ("Actions/EffectWriter/EffectWriterRows.cpp", 'say(context, QStringLiteral("The timeline has no clips."), tone);\n', True),
    ("Actions/EffectWriter/EffectWriterRows.h", '/// e.g. EffectWriterRows::apply(context, u"grain"_s, json), "showGrainPanel"\n', True),
    ("Views/Panels/Video/Grain/Grain.effectrows.cpp",
     'void write(const PanelApplyContext& c, const Json& a) { EffectWriterRows::apply(c, u"grain"_s, a); }\n', True),
    ("App/Editor/UI/Gap/Gap.factory.cpp", "auto* s = qobject_cast<EditorSession*>(c.session);\n", False),
    ("App/Editor/UI/Gap/Gap.factory.cpp", "QPointer<EditorSession> s = qobject_cast<EditorSession *>(c.session);\n", False),
    ("App/Editor/UI/Gap/Gap.factory.cpp", "auto& s = static_cast<oryn::EditorSession&>(*owner);\n", False),
    ("App/Editor/UI/Gap/Gap.factory.cpp", "auto* s = dynamic_cast<QWidget*>(context.session);\n", False),
    ("App/Editor/UI/Gap/Gap.factory.cpp", "const QString id = c.browserSelection ? c.browserSelection() : QString();\n", True),
    ("App/Editor/UI/Gap/Gap.factory.cpp", "// never qobject_cast<EditorSession*>(c.session) here\n", True),
    ("App/Editor/UI/Gap/Gap.factory.cpp", "auto* w = qobject_cast<QLabel*>(panel->child());\n", True),
    ("App/Editor/EditorSession.cpp", "auto* s = qobject_cast<EditorSession*>(parent());\n", True),
    # Outside a factory a session cast reaches past what the part was given just the same.
    ("Views/Panels/Audio/Eq/ORYNEqPanel.cpp", "auto* s = qobject_cast<EditorSession*>(window()->session());\n", False),
    ("Core/Store/Audio/MixStore.cpp", "auto& s = static_cast<oryn::EditorSession&>(*m_owner);\n", False),
    ("App/Editor/UI/Inspector/Inspector.cpp", "auto* w = dynamic_cast<QWidget*>(context.session);\n", False),
    ("App/Editor/UI/Inspector/Inspector.cpp", "auto* s = context.session; // never qobject_cast<EditorSession*>\n", True),
    # A job written again by hand: work started on a pool, its result posted back.
    ("Core/Store/Audio/Levels.cpp",
     "DirectWork::start(DirectWork::media(), [self = QPointer<Levels>(this)] {\n"
     "    QMetaObject::invokeMethod(qApp, [self] { if (self) self->done(); });\n});\n", False),
    ("Core/Store/Audio/Waveforms.cpp",
     "WorkPools::start(WorkPools::media(), [self = QPointer<Waveforms>(this)] {\n"
     "    QMetaObject::invokeMethod(qApp, [self] { if (self) self->done(); });\n});\n", False),
    ("Views/Panels/Scan.cpp",
     "WorkPools::startCompute([this] { auto r = scan(); QMetaObject::invokeMethod(this, [this, r] { show(r); }); });\n",
     False),
    ("Core/Engine/Audio/ChunkPipeline.cpp", "DirectWork::startCompute([flight] { flight->claim(); });\n", True),
    # The shared pools' one door: only its listed users may name it, by any spelling.
    ("Core/Engine/Audio/Chunks.cpp", "WorkPools::startCompute([flight] { flight->claim(); });\n", False),
    ("Core/Store/Audio/Waveforms.cpp", '#include "Platform/Foundation/DirectWork.h"\n', False),
    ("Core/Store/Audio/Waveforms.cpp", "DirectWork::start(DirectWork::media(), [path] { scan(path); });\n", False),
    ("Views/Panels/Scan.cpp", "using Pools = oryn::DirectWork;\nPools::startCompute(piece);\n", False),
    ("Export/Render.cpp", "QThreadPool& pool = DirectWork::longWork();\n", False),
    ("Core/Store/Audio/Waveforms.cpp", "// never DirectWork::start here: a JobSlot\nJobSlot<int> m_job;\n", True),
    ("Core/Store/Audio/Waveforms.cpp", 'const char* s = "DirectWork::start(";\n', True),
    ("Core/Store/Audio/Waveforms.cpp", "auto f = JobRegistry::media().start(work).future();\n", True),
    ("Media/Viewer/Frames.cpp",
     '#include "Platform/Foundation/DirectWork.h"\nauto f = DirectWork::run(DirectWork::media(), work);\n', True),
    ("Core/Engine/Picture/LayerDecoder.cpp", "DirectWork::startCompute([shared = d] { shared->help(); });\n", True),
    ("Platform/Media/ColorGradeKernel.cpp", "DirectWork::startCompute([job] { job->work(); });\n", True),
    ("Views/Panels/Scan.cpp", "QMetaObject::invokeMethod(this, &Scan::sync, Qt::QueuedConnection);\n", True),
    ("Media/Viewer/ViewerPlayer.cpp",
     "WorkPools::startCompute([this] { QMetaObject::invokeMethod(this, [] {}); });\n", True),
    ("Platform/Foundation/JobSlot.h",
     "WorkPools::start(pool, [self = QPointer<QObject>(owner)] { QMetaObject::invokeMethod(self, [] {}); });\n", True),
    # Names of the picture filters, the sound treatments and the generators.
    ("Core/Engine/Audio/Gains.cpp", 'registry.add(QStringLiteral("audio_limiter"), &make);\n', False),
    ("Core/Engine/Picture/Filters.cpp", 'effect("gaussian_blur", {}, draw),\n', False),
    ("Core/Store/Compositing/Browser.cpp", '    video("blur", "directional_blur");\n', False),
    ("Panels/Rows.cpp", '    .effectType = u"sound_design_item"_s,\n', False),
    ("Core/Store/Sounds.cpp", 'if (effect.type == u"vignette") {}\n', False),
    ("Core/Store/Sounds.cpp", 'if (e.type == u"colorMatch"_s) {}\n', False),
    ("Core/Models/Config.cpp", '.put("colorMatch", c.colorMatch)\n', True),
    ("Core/Store/Sounds.cpp", 'knobs = {"compressor", "noise"};\n', True),
    # A line marked as sharing a type's spelling only; the mark must be a comment on that line.
    ("Core/Store/Compositing/Browser.cpp", 'row("pitch_shift", "Pitch Shift"), // the row\'s id, not an effect type\n', True),
    ("Core/Engine/Picture/Filters.cpp", 'effect(kPosterize, {number("levels")}), // a parameter, not an effect type\n', True),
    ("Core/Store/Sounds.cpp", 'e.type = u"pitch_shift"_s; auto s = "// not an effect type";\n', False),
    ("Core/Store/Sounds.cpp", 'e.type = u"pitch_shift"_s;\n// not an effect type\n', False),
    ("Core/Store/Sounds.cpp", '    // The id, not an effect type:\n    row("pitch_shift", "Pitch Shift"),\n', True),
    # The door from stored text is for stored text: a literal type is named instead.
    ("Core/Engine/Grade.cpp", 'e.type = EffectType::fromStored(u"color_grade"_s);\n', False),
    ("Core/Engine/Grade.cpp", 'e.type = EffectType::fromStored(QStringLiteral("sparkle"));\n', False),
    ("Core/Engine/Grade.cpp", 'if (e.type == EffectType::fromStored(u"lumakey")) {}\n', False),
    ("Core/Store/Audio/Chain.cpp", 'take(EffectType::fromStored(QLatin1String("plugin_glare")));\n', False),
    # Text joined in code, or a reader's value made on the spot to carry it.
    ("Core/Store/Audio/Chain.cpp", 'e.type = EffectType::fromStored(QStringLiteral("audio_") + storedKind(kind));\n', False),
    ("Views/Panels/Creative.effectrows.cpp", 'e.type = EffectType::fromStored(u"audio_creative_"_s + type);\n', False),
    ("Core/Store/Audio/Chain.cpp", 'e.type = EffectType::fromStored(prefix + kind);\n', False),
    ("Core/Store/Audio/Chain.cpp", 'e.type = EffectType::fromStored(Json("audio_" + kind.toStdString()));\n', False),
    ("Core/Engine/Grade.cpp", 'e.type = EffectType::fromStored(CodableValue(u"lut"_s));\n', False),
    ("Core/Engine/Grade.cpp", 'e.type = EffectType::fromStored(Json{"lut"});\n', False),
    ("Core/Engine/Grade.cpp", 'e.type = EffectType::fromStored(CodableValue(kind));\n', False),
    ("Core/Store/History/Clips.cpp", 'const EffectType t = EffectType::fromStored(effect["type"]);\n', True),
    ("Core/Store/Audio/Chain.cpp", 'node.type = EffectType::fromStored(object.value(QStringLiteral("type")));\n', True),
    ("Actions/Handlers/EffectStackHandlers.cpp", 'effect.type = EffectType::fromStored(CodableValue(name));\n', True),
    ("Core/Models/Effects/Effect.cpp", 'out = EffectType::fromStored(text);\n', True),
    ("Core/Engine/Grade.cpp", '// EffectType::fromStored(u"lut") would read it as text\n', True),
]


# The declarations every key case sits beside: a command and a panel's command.
DECLARATIONS = {
    "App/Commands/Clip.commands.cpp": '    {.id = "bladeAtPlayhead", .title = "Blade at Playhead"},\n',
    "Views/Panels/Video/Scopes/Scopes.descriptor.cpp": '    registry.declare({.flag = "showScopesPanel", .slot = "showVideoScopes"});\n',
}

# Every key case: the file, its text, whether the check accepts it beside DECLARATIONS.
KEY_CASES = [
    # Rows of the key lists with their commands, or among the rows no command has.
    ("App/Commands/Clip.commands.cpp",
     '    {.command = "bladeAtPlayhead", .list = oryn::KeyList::keyboardHelp, .row = 3, .group = "EDITING"},\n', True),
    ("Views/Panels/Video/Scopes/Scopes.descriptor.cpp",
     'constexpr oryn::KeyListing k[] = {{.command = "showVideoScopes", .list = oryn::KeyList::shortcutTable}};\n', True),
    ("Core/Input/KeysWithoutCommand.cpp",
     '    {.command = "trimMinus1", .list = KeyList::shortcutTable, .row = 68, .key = ","},\n', True),
    ("Core/Input/ShortcutEntry.cpp", '    {.command = "x", .list = KeyList::shortcutTable, .row = 1},\n', False),
    # The old shapes: the shortcut table's rows, the help sheet's rows, the customizer's.
    ("Core/Input/ShortcutEntry.cpp", '    {u"bladeAtPlayhead", u"Blade at Playhead", u"Timeline", u"\u2318B"},\n', False),
    ("Views/Sheets/ORYNKeyboardHelpPanel.cpp",
     '         {{QStringLiteral("Ctrl+B"), QStringLiteral("Blade selected clips at playhead")},\n', False),
    ("Views/Sheets/ORYNKeyboardHelpPanel.cpp", '          {QStringLiteral("Left / Right"), QStringLiteral("Step")},\n', False),
    ("Views/Sheets/ORYNKeyboardHelpPanel.cpp", '          {QStringLiteral("Ctrl+Alt+,"), QStringLiteral("Marker")},\n', False),
    ("Core/Input/KeyboardCustomizerStore.cpp", '    {u"showVideoScopes", u"View", u"Show Video Scopes", u"y", u""},\n', False),
    # Texts that only look like keys, and ids no command declares.
    ("Core/Store/Audio/Meter.cpp", 'const QStringList names = {u"L"_s, u"R"_s};\n', True),
    ("Core/Store/Video/Mosaic.cpp", '    {u"Top / Bottom"_s, u"rectangle.split.1x2"_s},\n', True),
    ("App/Menus/MenuActions.cpp", '    {"Shift+Command+\\"d\\"", "Clip", "Change Duration\u2026"},\n', True),
    ("Core/Input/Rows.cpp", '    {u"labelRed", u"Label: Red", u"Clips", u"\u2325\u23181"},\n', True),
    # What a command runs, bound by its id's text outside its declaration.
    ("App/Editor/TimelineFileActions.cpp", '    bindWeakly(commands, "bladeAtPlayhead", this, [](A& a) { a.blade(); });\n', False),
    ("App/Editor/Shell.cpp", '    bind(u"bladeAtPlayhead"_s, [](A& a) { a.blade(); });\n', False),
    ("App/Editor/Shell.cpp", 'commands.setAction(QStringLiteral("showVideoScopes"), [] {});\n', False),
    ("App/Editor/Edits/Edits.cpp", '    {"bladeAtPlayhead", [](TimelineEditActions& a) { a.bladeAtPlayhead(); }},\n', False),
    ("App/Editor/Wiring/Actions.cpp",
     'constexpr const char* kScopes = "showVideoScopes";\nvoid f() { bind(QString::fromLatin1(kScopes), run); }\n', False),
    ("App/Editor/Wiring/Actions.cpp", 'constexpr const char* kScopes = "showVideoScopes";\n', True),
    ("App/Editor/Wiring/Actions.cpp", '    bindDeclaredHandlers(commands, this);\n', True),
    ("App/Editor/Wiring/Actions.cpp", '    bind(u"notACommand"_s, [](A& a) { a.other(); });\n', True),
    ("App/Commands/Clip.commands.cpp",
     '    {.id = "bladeAtPlayhead", .handler = [](oryn::TimelineEditActions& a) { a.blade(); }},\n', True),
]


class FoundationGuards(unittest.TestCase):
    def test_keys_and_runs_are_declared_with_their_commands(self):
        for rel, text, accepted in KEY_CASES:
            with self.subTest(file=rel, text=text), tempfile.TemporaryDirectory() as root:
                files = dict(DECLARATIONS)
                files[rel] = files.get(rel, "") + text
                write_tree(root, files)
                result = run_check(root)
                self.assertEqual(result.returncode, 0 if accepted else 1, result.stdout + result.stderr)
                if not accepted:
                    self.assertIn(rel + ":", result.stdout)

    def test_each_case_alone(self):
        for rel, text, accepted in CASES:
            with self.subTest(file=rel, text=text), tempfile.TemporaryDirectory() as root:
                write_tree(root, {rel: text})
                result = run_check(root)
                self.assertEqual(result.returncode, 0 if accepted else 1, result.stdout + result.stderr)
                if not accepted:
                    self.assertIn(rel + ":1:", result.stdout)

    def test_json_text_is_found_across_the_function_that_makes_it(self):
        made_before = ("namespace oryn {\n\nvoid RecentStore::save()\n{\n    Json list = Json::array();\n"
                       "    for (const auto& item : m_items)\n        list.push_back(toJson(item));\n"
                       "    const QString text = QString::fromUtf8(*encodeJson(list));\n"
                       "    m_defaults.setString(kKey, text);\n}\n\nvoid RecentStore::rename(const QString& name)\n{\n"
                       "    m_defaults.setString(kNameKey, name);\n}\n\n} // namespace oryn\n")
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"Core/Store/RecentStore.cpp": made_before})
            result = run_check(root)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("Core/Store/RecentStore.cpp:9:", result.stdout)
            self.assertNotIn("Core/Store/RecentStore.cpp:14:", result.stdout)

    def test_the_names_come_from_the_trees_own_header(self):
        header = '#define ORYN_EFFECT_TYPES(X) \\\n    X(sparkle, u"sparkle_glow")\n'
        use = 'node.type = QStringLiteral("sparkle_glow");\n'
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"Core/Models/Effects/EffectTypeName.h": header, "Core/Engine/Sparkle.cpp": use})
            result = run_check(root)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("Core/Engine/Sparkle.cpp:1:", result.stdout)
            self.assertNotIn("EffectTypeName.h:1:", result.stdout)

    def test_the_waiting_list_names_no_landed_panel(self):
        planned = ('    {.flag = "showEqPanel", .panel = "ORYNEqPanel", .slot = "showEqPanel"},\n'
                   '    {.flag = "showHelp", .panel = "ORYNHelpSheet"},\n')
        factory = 'registry.attachFactory(QStringLiteral("showEqPanel"), make);\n'
        cases = [
            ({}, []),
            ({"Views/Panels/Eq/ORYNEqPanel.factory.cpp": factory}, ["PlannedPanels.cpp:1:"]),
            ({"Views/Sheets/ORYNHelpSheet.cpp": "int x;\n"}, ["PlannedPanels.cpp:2:"]),
            ({"Views/Panels/Eq/Other.factory.cpp": '// attachFactory(QStringLiteral("showEqPanel"))\n'}, []),
        ]
        for extra, failing in cases:
            with self.subTest(files=sorted(extra)), tempfile.TemporaryDirectory() as root:
                write_tree(root, {"Actions/Registry/PlannedPanels.cpp": planned, **extra})
                result = run_check(root)
                self.assertEqual(result.returncode, 1 if failing else 0, result.stdout)
                for line in failing:
                    self.assertIn(line, result.stdout)

    def test_a_missing_folder_is_a_bad_argument(self):
        with tempfile.TemporaryDirectory() as root:
            self.assertEqual(run_check(os.path.join(root, "absent")).returncode, 2)


if __name__ == "__main__":
    unittest.main()
