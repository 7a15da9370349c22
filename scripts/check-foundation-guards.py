#!/usr/bin/env python3
"""Fails when code outside src/Platform/Foundation keeps stored data or starts
long work the way the foundation's types exist to replace.

Stored data: a store's lists and records go through PersistedValue or
PersistedList (Platform/Foundation), which keep aside what they cannot read so
that the next save never writes over it. A store that reads or writes the user
defaults' data itself (dataValue, setData, stringListValue, setStringList) tends
to drop a whole list for one bad element, and the next save makes the loss
permanent. Plain one-value settings (a flag, a number, a text) are read with
the typed getters and are not checked here; but a list or a record stored as JSON
text through the text getters (a function that calls `setString` and encodes JSON,
or `stringValue` and parses it) is the same data kept by hand, and fails. A whole
file is written through AtomicFile, never a QSaveFile of its own (outside the
files listed in SAVE_FILE_WRITERS with their reason). Nor does
a store keep settings of its own beside the user defaults: `QSettings` outside
Platform/Foundation fails, except in the files listed in QSETTINGS_READERS, which
read another program's settings file and write none.

Long work: stores and views start it through JobRegistry (a member JobSlot),
which cancels it at shutdown and never delivers to an owner that is gone. The
shared pools are private to Platform/Foundation: WorkPools keeps only what splits
work the caller joins (shareRuns) and the pools' sizes, and the compiler refuses
the rest. The one door to the pools for work that is no job is DirectWork; outside
Platform/Foundation only the files listed below may name it, each with its reason,
and a file that names it otherwise fails on every line that does (an include, a
call, an alias). Calls of the pools' old spellings (WorkPools::run, start, compute,
media, longWork, serial) fail outside the list too, should they come back. Nor does
a listed file or any other hand-roll a job out of a start on a pool: a file that
starts work on a pool and posts its result back itself (QMetaObject::invokeMethod,
or a QPointer to find out whether its requester is still there) is a JobSlot
written again without its cancel and its shutdown join, and fails on each start
unless it is listed.

Effect types: `Effect::type` is an `EffectType`, which the compiler holds: the
known types are the named values of Core/Models/Effects/EffectTypeName.h, no string
converts into one and none compares with one, so a literal or misspelt type does
not compile (tests/scripts/core_compile_rules_test.py). Stored text reaches a type
only through `EffectType::fromStored`, the door for stored and outside data
(documents, interchange files, plugin manifests, the assistant's arguments), which
takes only what a reader holds: a JSON value or a stored parameter value, never a
string, so neither a literal nor text joined in code (`"audio_" + kind`) compiles
there. What the compiler cannot refuse is such a value made on the spot to carry
text the code wrote (`fromStored(Json("audio_" + kind))`, `fromStored(CodableValue(
u"lut"_s))`); that fails here, outside the files listed in STORED_TYPE_MAKERS with
their reason: name the type from the header, or look a registry's text up with
`EffectTypeName::named`.

What the type cannot hold stays checked as text: JSON and other text built in code.
A string literal equal to one of the names listed there fails, anywhere outside
that header and the file formats listed below. A name that is one word without an
underscore ("lut", "transition", "colorMatch") is also an ordinary word (a JSON key,
an XML element, a tag, a parameter), so it fails only on a line that speaks of an
effect or a type. A literal that only shares a type's spelling (a browser row's id,
a parameter key on an effect's line) is marked by a // comment saying "not an
effect type" and what it is instead, at the end of its line or alone on the line
above.

A new or misspelt effect type in such text fails too: a literal given to or
compared with a `type` (`json["type"] = "chroma_kee"`, `if (kind == "lumakey")`
beside a `type`) that is neither one of those names nor a transition kind of the
transition catalogue (Core/Models/Timeline/TransitionEffect.cpp) names an effect
nothing draws. A new type is added to the header; the files listed below speak
other vocabularies.

Declared once: a panel's symbols, a command's handler, a panel's effect writer
rows and a panel's declaration live beside its code and the build collects them
by their file suffix. A symbol table (SymbolEntry rows) outside a `*.symbols.cpp`,
a handler bound to a command id in a row of a table
(`{"id", [](EditorCommandActions& a) ...}`) outside a `*.commands.cpp`, an effect
writer row (an initialiser naming its owner panel, `.showFlag = ...`) outside a
`*.effectrows.cpp`, and a panel in the waiting list (Actions/Registry/PlannedPanels.cpp)
whose code has landed (a factory attaches its flag, or a file is named after its
panel type) fail.

Keys declared once: a key list's row (the shortcut table, the keyboard help, the
customizer) is declared with the command it lists, in that command's
`*.commands.cpp` or its panel's `*.descriptor.cpp` (`{.command = ..., .list =
KeyList::...}`); the rows no command has sit in Core/Input/KeysWithoutCommand.cpp. A
key-list row elsewhere fails, and so do the old shapes of those rows: a row of
literals led by a declared command's id (`{u"importMedia", u"Import Media", u"File",
u"⌘I"}`), or a key written the menus' way beside its description
(`{QStringLiteral("Ctrl+B"), QStringLiteral("Blade")}`). Likewise what a command runs
is declared with it: binding a handler to a declared command's id by its text
(`bindWeakly(commands, "exportEDL", ...)`, `setAction(u"relinkMedia"_s, ...)`,
`bind(QString::fromLatin1(kScopesSlot), ...)` with `kScopesSlot = "showVideoScopes"`)
outside those files fails.

A panel's writers: the typed callback that hands a panel's result to its row, and
the writer of a result that fits no row, live in the panel's `*.effectrows.cpp`
beside its rows. The central effect writer (Actions/EffectWriter) keeps the one
path that writes a row and what the panels' writers share: a function there taking
the apply context (`PanelApplyContext&`) outside those files, or a row named by a
literal (`EffectWriterRows::apply(context, u"grain"_s, ...)`, `find(u"grain"_s)`)
or a panel's flag spelt there (`"showGrainPanel"`), fails.

Typed services: a panel factory (`*.factory.cpp`) is given what it needs in its
PanelContext, each service with its own type, and so is every other part through
its constructor. A cast of a session object to the editor session (or of anything
named `session` to anything else), in a factory or anywhere else, reaches past
what it was given into the window, and fails.

Comments are never checked, so a comment may name the rule; string literals are
read for the effect types only.

Usage: check-foundation-guards.py [root ...]   (default: src)
Each root is a source tree whose paths are read relative to it.
Exit status 0 when nothing is found, 1 otherwise, 2 on a bad argument.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import closing, code_only, source_files  # noqa: E402

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")

# The home of PersistedValue, PersistedList, WorkPools and the job types.
ALLOWED_FOLDER = "Platform/Foundation/"

# A call of one of the user defaults' data accessors on something named like the
# defaults (`defaults.`, `m_defaults->`, `UserDefaults::shared().`, `(*settings).`
# is not a pattern the code uses).
DEFAULTS_DATA = re.compile(
    r"(?:\b\w*[dD]efaults\w*|\bUserDefaults::shared\(\))\s*(?:\.|->)\s*"
    r"(dataValue|setData|stringListValue|setStringList)\s*\("
)

# A setting written or read as text inside a function that encodes or parses JSON.
TEXT_SETTING = re.compile(r"(?:\.|->)\s*(setString|stringValue)\s*\(")
JSON_TEXT = re.compile(r"\b(?:encodeJson|parseJson|QJsonDocument|Json::array|Json::object|Json::parse)\b"
                       r"|(?:\.|->)\s*(?:dump|toJson)\s*\(")
QSETTINGS = re.compile(r"\bQSettings\b")
# Whole files written past the one door (AtomicFile): Qt's own replacing writer
# neither names its partial file so a sweep can tell it from the user's, nor
# passes the read-only session's gate.
SAVE_FILE = re.compile(r"\bQSaveFile\b")
# Files that may write through QSaveFile, each with the reason.
SAVE_FILE_WRITERS = {
    # An encoder's muxer writes through the file's device as it encodes, seeking
    # back to patch the header; AtomicFile takes the bytes, not a device.
    "Platform/Media/CafStream.cpp": "a muxer that writes and seeks through the device while it encodes",
    # Caches in the application's own cache folder, each replaced whole; a half
    # file is refused by its magic number and version on the next read.
    "Core/Engine/Analysis/StabilizationPasses.cpp": "the motion cache streamed through QDataStream",
    "Export/BackgroundRenderJobs.cpp": "the render cache's source marker beside its own product",
    "Export/ProxyGenerator.cpp": "the proxy's source marker beside its own product",
}
# Files that may open a QSettings, each with the reason.
QSETTINGS_READERS = {
    "Theme/SystemColorScheme.cpp": "reads the desktop's own colour settings file (kdeglobals) and writes none",
}

WORK_POOLS_RUN = re.compile(r"\bWorkPools::(?:run|start|startCompute|compute|media|longWork|serial|forLevel)\s*\(")
WORK_POOLS_START = re.compile(r"\b(?:WorkPools|DirectWork)::start(?:Compute)?\s*\(")
DIRECT_WORK = re.compile(r"\bDirectWork\b")
DIRECT_WORK_HEADER = re.compile(r"[\"</]DirectWork\.h[\">]")
HAND_DELIVERY = re.compile(r"\bQMetaObject::invokeMethod\s*\(|\binvokeMethod\s*\(|\bQPointer\s*<")

# Files that name none of these are not read further.
QUICK = re.compile(r"WorkPools::|DirectWork|dataValue|setData|stringListValue|setStringList|setString|stringValue"
                   r"|QSettings|QSaveFile")

# Files that may put work on the shared pools themselves (DirectWork), each with
# the reason. A folder's entry ends with a slash.
DIRECT_WORK_USERS = {
    # The viewer's real-time decoders and their helpers: a frame or a block of
    # sound starts at once, never behind analyses or exports queued as jobs.
    "Media/Viewer/": "the viewer's real-time decoding",
    "Core/Engine/Playback/TimelinePlayerCache.cpp": "the viewer's player item build",
    # Helpers that share their caller's queue: the caller claims the same pieces
    # itself, so nobody waits for a helper that never started.
    "Core/Engine/Picture/LayerDecoder.cpp": "helpers that decode ahead beside the layer's own reader",
    "Core/Engine/Audio/ChunkPipeline.cpp": "the helper that shares the producer's chunks",
    "Platform/Media/ColorGradeKernel.cpp": "helpers that grade bands beside the caller",
    "Core/Models/Timeline/ClipList.cpp": "the next block made ready ahead of an edit, taken by whoever needs it first",
    "Core/Engine/Picture/ColourNodes.cpp": "looks opened ahead of the frame that needs them, which opens one itself if first",
    # Parts of one job side by side, joined (or counted down) before it returns;
    # they run inside a job, never for a store or a view.
    "Core/Engine/Analysis/TranscriptEngine.cpp": "parts of one transcription job",
    "Core/Services/Publish/PublishUpload.cpp": "the next upload piece read inside the upload",
    "Export/BlackStretchDetector.cpp": "parts of one measurement, joined before it returns",
    "Export/ExportReadinessPlan.cpp": "the mix measured beside the black detection, inside one run",
    "Export/TimelineExporterPipeline.cpp": "an export job's decoding loop and its frame draws, joined before it returns",
    "AI/Provider/LocalAIPipelineSignals.cpp": "helpers of one analysis, joined before it returns",
    "AI/Provider/PerceptionPictureSampler.cpp": "the readers and detections of one perception build, held by its count",
    "AI/Provider/PerceptionGraphBuilder.cpp": "the passes of one perception build, merged by the last to end",
    # A cancelled run's staged folder is removed when its work returns, which a
    # job whose result is dropped would leave behind.
    "App/DiagnosticsBundle/DiagnosticsBundle.cpp": "clears a cancelled run's staged folder when it returns",
}

EFFECT_TYPE_HEADER = "Core/Models/Effects/EffectTypeName.h"

# Files that may spell an effect type out, each with the reason. Only formats
# whose own words share a type's spelling belong here.
EFFECT_TYPE_EXCEPTIONS = {
    EFFECT_TYPE_HEADER: "the one list of the names",
    # The language model's reply format: its intents ("color_match") and parameter
    # keys ("caption_style") are its own words, read into edits elsewhere.
    "AI/Agent/OrynNLParser.cpp": "the language model's reply format",
    "AI/Agent/ParsedNLCommand.cpp": "the language model's reply format",
    "Tools/Standins/EditLLMStandin.cpp": "the stand-in answers in the language model's reply format",
}

TRANSITION_CATALOGUE = "Core/Models/Timeline/TransitionEffect.cpp"
TRANSITION_ROW = re.compile(r'\{\s*"([a-z][a-z0-9_]*)"\s*,\s*"[^"]+"\s*,\s*"[^"]+"\s*\}')
# Files whose `type` literals are another vocabulary's words, each with the reason.
UNKNOWN_TYPE_EXCEPTIONS = {
    "AI/Director/DedicatedStageBodies.cpp": "the production plan's own transition words",
    "Export/TimelineXMLParser.cpp": "the timeline XML's transition names",
}
_TYPE_LITERAL = (r'(?:u8?|QStringLiteral\s*\(\s*|QLatin1String\s*\(\s*|QString::fromLatin1\s*\(\s*)?'
                 r'"([A-Za-z][A-Za-z0-9_]*)"(?:\s*\))?(?:_s)?')
# A literal given to or compared with a type, not the start of a longer text ("audio_" + kind).
TYPE_USE = re.compile(r"\b[tT]ype\s*(?:==|!=|=(?!=))\s*" + _TYPE_LITERAL + r"(?!\s*\)?\s*[+%])|" + _TYPE_LITERAL
                      + r"\s*(?:==|!=)\s*[\w.>()-]*\b[tT]ype\b")
EFFECT_TYPE_CONSTANT = re.compile(r'\bX\(\s*\w+\s*,\s*u"([^"\\]+)"\s*\)')
# The door from stored text handed a literal, text joined in code, or a reader's
# value made on the spot (a JSON or stored value built in the call).
STORED_TYPE_DOOR = re.compile(r"\bEffectType::fromStored\s*\(")
STORED_TYPE_MADE = re.compile(r'^\s*(?:(?:u8?)?"|(?:QStringLiteral|QLatin1String|QString::\w+|QStringView|QLatin1StringView)\s*\('
                              r'|(?:oryn::)?(?:Json|CodableValue|nlohmann::\w+)\s*[({]|\{)')
# Files that hand the door text made in code, each with the reason.
STORED_TYPE_MAKERS = {
    "Actions/Handlers/EffectStackHandlers.cpp": "a tile's effect is named by the tile the user picked (the catalogue's "
                                                "preset names, the user's saved presets), kept as the stack shows it",
}
# Comments, or string literals (kept).
COMMENT_OR_STRING = re.compile(r'/\*.*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)
STRING_LITERAL = re.compile(r'"((?:\\.|[^"\\\n])*)"')
# A line whose code (not its literals) speaks of an effect or its type.
EFFECT_CONTEXT = re.compile(r"[tT]ype|[eE]ffect")
PLAIN_WORD = re.compile(r"[A-Za-z]+")
# A line comment that says the line's literals only share a type's spelling.
NOT_A_TYPE = re.compile(r"\bnot an effect type\b")


PLANNED_LIST = "Actions/Registry/PlannedPanels.cpp"
SYMBOL_TABLE_HOME = ("Core/Style/SymbolTable.h", "Core/Style/SymbolTable.cpp")
SYMBOL_ROW = re.compile(r"\bSymbolEntry\b")
HANDLER_ROW = re.compile(r'\{\s*"(\w+)"\s*,\s*\[[^\]]*\]\s*\(\s*EditorCommandActions\s*&')
# An effect writer row's designated initialiser names the panel that owns it.
EFFECT_ROW = re.compile(r"(?:^|[{,(\s])\.showFlag\s*=(?!=)")
# A cast to the editor session, or any cast of a context's `session` member.
SESSION_CAST = re.compile(
    r"\b(?:qobject_cast|static_cast|dynamic_cast|reinterpret_cast)\s*<[^<>;]*\bEditorSession\b"
    r"|\b(?:qobject_cast|static_cast|dynamic_cast|reinterpret_cast)\s*<[^<>;]*>\s*\(\s*[\w.>()-]*\bsession\s*\)"
)
# The session's own files, which may look at themselves.
SESSION_HOME = "App/Editor/EditorSession"
EFFECT_WRITER_HOME = "Actions/EffectWriter/"
# The one write path and the panels' writers' shared helpers.
EFFECT_WRITER_PATH = (
    "Actions/EffectWriter/EffectWriterRows.h",
    "Actions/EffectWriter/EffectWriterRows.cpp",
    "Actions/EffectWriter/EffectWriterShared.h",
    "Actions/EffectWriter/EffectWriterShared.cpp",
)
APPLY_CONTEXT_PARAMETER = re.compile(r"\bPanelApplyContext\s*&")
# A row looked up or written by a literal name: the literal is one of the arguments.
ROW_BY_LITERAL = re.compile(
    r'(?<![\w.>])(?:EffectWriterRows::)?(?:apply|find|preview)\s*\((?:[^;()"]*,)?\s*'
    r'(?:u8?|QStringLiteral\s*\(\s*|QLatin1String\s*\(\s*)?"'
)
PANEL_FLAG_LITERAL = re.compile(r'"show[A-Z]\w*"')
KEY_LIST_HOMES = ("Core/Input/KeysWithoutCommand.cpp",)
# Files that may keep a key beside a command by hand, each with the reason.
KEY_ROW_EXCEPTIONS = {
    # The settings page's reference card: its own short list of keys, not yet read
    # from the command declarations.
    "Core/Store/Settings/ShortcutReference.cpp": "the settings page's reference card",
}
KEY_LIST_ROW = re.compile(r"\.list\s*=\s*(?:oryn::)?KeyList::")
# A literal as the code writes one: u"x", u"x"_s, "x", QStringLiteral("x"), QLatin1String("x").
LITERAL = r'(?:u8?|QStringLiteral\s*\(\s*|QLatin1String\s*\(\s*|QString::fromLatin1\s*\(\s*|QString::fromUtf8\s*\(\s*)?"((?:\\.|[^"\\\n])*)"'
# A braced row of two or more literals.
LITERAL_ROW = re.compile(r"\{\s*" + LITERAL + r"[\s)]*(?:_s)?\s*,\s*" + LITERAL)
# A key as the menus write it, with its modifiers ("Ctrl+Alt+,", "Shift+Left"), a
# pair of keys ("Left / Right") or a named key; a letter alone is too common a text.
_KEY = r"(?:(?:Ctrl|Alt|Shift|Meta)\+)*(?:Left|Right|Up|Down|Home|End|Space|Backspace|Del|F\d{1,2}|[^\s+\"]|\+)"
MENU_KEY = re.compile(
    r"^(?:(?:Ctrl|Alt|Shift|Meta)\+)+(?:[^\s+\"]+|\+)$|^" + _KEY + r"(?: / " + _KEY + r")+$|^(?:Space|Backspace)$"
)
# A handler bound to a slot named by its text, or by a constant holding it.
BIND_BY_TEXT = re.compile(r"\b(?:bind|bindWeakly|setAction)\s*\((?:[^;()\"]*,)?\s*" + LITERAL)
# A table row that pairs a command's id with its handler: {"id", [](Group& g) ...}.
ID_HANDLER_ROW = re.compile(r"\{\s*" + LITERAL + r"\s*,\s*\[[^\]]*\]\s*\(")
BIND_CALL = re.compile(r"\b(?:bind|bindWeakly|setAction)\s*\(")
TEXT_CONSTANT = re.compile(r"\b(k\w*)\s*(?:=|\{)\s*" + LITERAL)
DECLARED_ID = re.compile(r'\.(?:id|slot)\s*=\s*"(\w+)"')


def declared_commands(root):
    """The command ids the tree declares: its commands and its panels' slots."""
    ids = set()
    for rel, path in source_files(root, (".cpp",)):
        if rel.endswith(".commands.cpp") or rel.endswith(".descriptor.cpp"):
            with open(path, encoding="utf-8", errors="replace") as f:
                ids.update(DECLARED_ID.findall(code_only_keeping_strings(f.read())))
    return ids


def declares_commands(rel):
    return rel.endswith(".commands.cpp") or rel.endswith(".descriptor.cpp")


def keys_declared_elsewhere(rel, text, commands):
    """Key-list rows and handlers bound to a command's text outside its declaration."""
    if declares_commands(rel) or rel in KEY_ROW_EXCEPTIONS:
        return []
    found = []
    code = code_only_keeping_strings(text)
    # Constants that hold a command's id, where the file binds by one of them.
    held = {m.group(1): m.group(2) for m in TEXT_CONSTANT.finditer(code) if m.group(2) in commands}
    for number, line in enumerate(code.split("\n"), 1):
        if rel not in KEY_LIST_HOMES and KEY_LIST_ROW.search(code_only(line)):
            found.append(f"{rel}:{number}: declares a key-list row outside its command's declaration; "
                         "declare it with the command in its *.commands.cpp or *.descriptor.cpp")
            continue
        for m in LITERAL_ROW.finditer(line):
            first, second = m.group(1), m.group(2)
            if first in commands or MENU_KEY.match(first):
                found.append(f"{rel}:{number}: lists the key of \"{first}\" beside \"{second}\" by hand; "
                             "declare the row with its command (KeyListing)")
                break
        for m in list(BIND_BY_TEXT.finditer(line)) + list(ID_HANDLER_ROW.finditer(line)):
            if m.group(1) in commands:
                found.append(f"{rel}:{number}: binds the command \"{m.group(1)}\" to its handler by id; "
                             "declare what it runs with the command (run or handler)")
        if held and BIND_CALL.search(line):
            for name, command in held.items():
                if re.search(r"\b" + re.escape(name) + r"\b", line):
                    found.append(f"{rel}:{number}: binds the command \"{command}\" to its handler by id; "
                                 "declare what it runs with the command (run or handler)")
    return found


PLANNED_FIELD = re.compile(r'\.(flag|panel)\s*=\s*"([^"\\]+)"')
ATTACHED_FLAG = re.compile(r'attachFactory\(\s*(?:QStringLiteral\(\s*"([^"\\]+)"\s*\)|u"([^"\\]+)"_s)')


def declared_elsewhere(rel, text):
    """Symbol rows, id-to-handler rows and effect writer rows outside the files that
    declare them."""
    found = []
    checks_symbols = not rel.endswith(".symbols.cpp") and rel not in SYMBOL_TABLE_HOME and "SymbolEntry" in text
    checks_handlers = not rel.endswith(".commands.cpp") and "EditorCommandActions" in text
    checks_rows = not rel.endswith(".effectrows.cpp") and "showFlag" in text
    if not checks_symbols and not checks_handlers and not checks_rows:
        return found
    for number, line in enumerate(code_only_keeping_strings(text).split("\n"), 1):
        if checks_symbols and SYMBOL_ROW.search(code_only(line)):
            found.append(f"{rel}:{number}: declares symbols outside a *.symbols.cpp; "
                         "list them in the folder's own <Name>.symbols.cpp")
        if checks_rows and EFFECT_ROW.search(code_only(line)):
            found.append(f"{rel}:{number}: declares an effect writer row outside a *.effectrows.cpp; "
                         "declare it in its panel's own <Name>.effectrows.cpp")
        if checks_handlers:
            for m in HANDLER_ROW.finditer(line):
                found.append(f"{rel}:{number}: binds the command \"{m.group(1)}\" to its handler by id; "
                             "give its descriptor the run in its *.commands.cpp")
    return found


def central_panel_writers(rel, text):
    """A panel's writer, its row's name or its flag in the central effect writer."""
    if not rel.startswith(EFFECT_WRITER_HOME):
        return []
    found = []
    for number, line in enumerate(code_only_keeping_strings(text).split("\n"), 1):
        if rel not in EFFECT_WRITER_PATH and APPLY_CONTEXT_PARAMETER.search(code_only(line)):
            found.append(f"{rel}:{number}: writes a panel's result in the central effect writer; "
                         "move the writer into the panel's own <Name>.effectrows.cpp")
        elif ROW_BY_LITERAL.search(line) or PANEL_FLAG_LITERAL.search(line):
            found.append(f"{rel}:{number}: names a panel's row or flag in the central effect writer; "
                         "write it from the panel's own <Name>.effectrows.cpp")
    return found


def session_casts(rel, text):
    """Casts of a session object, which reach past the services a part was given."""
    if "_cast" not in text or "ession" not in text or rel.startswith(SESSION_HOME):
        return []
    found = []
    for number, line in enumerate(code_only(text).split("\n"), 1):
        if SESSION_CAST.search(line):
            where = "in a panel factory" if rel.endswith(".factory.cpp") else "outside the window that owns it"
            found.append(f"{rel}:{number}: casts the session {where}; "
                         "take the service it needs as its own type (a PanelContext member, a constructor argument)")
    return found


def landed_planned_panels(root):
    """Rows of the waiting list whose panel has landed: a factory attaches the flag,
    or the tree has a file named after the panel type."""
    path = os.path.join(root, PLANNED_LIST)
    if not os.path.isfile(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as f:
        planned = code_only_keeping_strings(f.read())
    attached = set()
    stems = set()
    for rel, file in source_files(root, SOURCE_SUFFIXES):
        stems.add(os.path.basename(rel).split(".")[0])
        if rel.endswith(".factory.cpp"):
            with open(file, encoding="utf-8", errors="replace") as f:
                for m in ATTACHED_FLAG.finditer(code_only_keeping_strings(f.read())):
                    attached.add(m.group(1) or m.group(2))
    found = []
    for number, line in enumerate(planned.split("\n"), 1):
        fields = dict(PLANNED_FIELD.findall(line))
        flag, panel = fields.get("flag"), fields.get("panel")
        if flag in attached:
            found.append(f"{PLANNED_LIST}:{number}: lists \"{flag}\", which a factory attaches; "
                         "move its declaration into the panel's own folder")
        elif panel and panel in stems:
            found.append(f"{PLANNED_LIST}:{number}: lists {panel}, whose code has landed; "
                         "move its declaration into the panel's own folder")
    return found


def effect_type_names(root):
    """The names the header lists: the tree's own, else this repository's."""
    header = os.path.join(root, EFFECT_TYPE_HEADER)
    if not os.path.isfile(header):
        header = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "src", EFFECT_TYPE_HEADER)
    if not os.path.isfile(header):
        return set()
    with open(header, encoding="utf-8") as f:
        return set(EFFECT_TYPE_CONSTANT.findall(code_only_keeping_strings(f.read())))


def code_only_keeping_strings(text):
    """The text with comments blanked, keeping literals and line numbers."""
    def blank(m):
        token = m.group(0)
        return token if token[0] in "\"'" else re.sub(r"[^\n]", " ", token)
    return COMMENT_OR_STRING.sub(blank, text)


def lines_marked_not_a_type(text):
    """The numbers of the lines a // comment says are "not an effect type": the
    comment's own line, or the next one when the comment stands alone."""
    if not NOT_A_TYPE.search(text):
        return set()
    marked, line, at = set(), 1, 0
    for m in COMMENT_OR_STRING.finditer(text):
        line += text.count("\n", at, m.start())
        at = m.start()
        if m.group(0).startswith("//") and NOT_A_TYPE.search(m.group(0)):
            alone = not text[text.rfind("\n", 0, m.start()) + 1 : m.start()].strip()
            marked.add(line + 1 if alone else line)
    return marked


def transition_kinds(root):
    """The transition catalogue's kinds: the tree's own, else this repository's."""
    path = os.path.join(root, TRANSITION_CATALOGUE)
    if not os.path.isfile(path):
        path = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "src", TRANSITION_CATALOGUE)
    if not os.path.isfile(path):
        return set()
    with open(path, encoding="utf-8") as f:
        return set(TRANSITION_ROW.findall(f.read()))


def unknown_effect_types(rel, text, names, transitions):
    """Literals given to or compared with a type that name no effect and no transition."""
    if rel in EFFECT_TYPE_EXCEPTIONS or rel in UNKNOWN_TYPE_EXCEPTIONS or "ype" not in text:
        return []
    found = []
    marked = lines_marked_not_a_type(text)
    for number, line in enumerate(code_only_keeping_strings(text).split("\n"), 1):
        if number in marked:
            continue
        for m in TYPE_USE.finditer(line):
            name = m.group(1) or m.group(2)
            if name not in names and name not in transitions:
                found.append(f"{rel}:{number}: names the effect type \"{name}\", which {EFFECT_TYPE_HEADER} does "
                             "not list; add a new type there, or spell it as listed")
    return found


def effect_type_literals(rel, text, names):
    if rel in EFFECT_TYPE_EXCEPTIONS or not any(name in text for name in names):
        return []
    found = []
    marked = lines_marked_not_a_type(text)
    for number, line in enumerate(code_only_keeping_strings(text).split("\n"), 1):
        if number in marked:
            continue
        for m in STRING_LITERAL.finditer(line):
            name = m.group(1)
            if name in names and (not PLAIN_WORD.fullmatch(name) or EFFECT_CONTEXT.search(code_only(line))):
                found.append(f"{rel}:{number}: spells the effect type \"{name}\"; "
                             f"use its constant from {EFFECT_TYPE_HEADER}")
    return found


def call_argument(code, open_at):
    """The text between the parenthesis at `open_at` and its match."""
    return code[open_at + 1:closing(code, open_at)]


def stored_type_literals(rel, text):
    """The door from stored text handed text the code made: a literal, a join, or a
    reader's value built in the call."""
    if "EffectType::fromStored" not in text or rel in STORED_TYPE_MAKERS:
        return []
    found = []
    code = code_only_keeping_strings(text)
    for m in STORED_TYPE_DOOR.finditer(code):
        argument = call_argument(code, m.end() - 1)
        joined = "+" in code_only(argument)
        if joined or STORED_TYPE_MADE.match(argument):
            number = code.count("\n", 0, m.start()) + 1
            shown = " ".join(argument.split())[:60]
            found.append(f"{rel}:{number}: makes an effect type from text the code wrote ({shown}); "
                         f"EffectType::fromStored is for stored and outside values: name the type from "
                         f"{EFFECT_TYPE_HEADER} (add it there if new), or look a registry's text up with "
                         "EffectTypeName::named")
    return found


def enclosing_function(code, at):
    """The body of the function around position `at` (its outermost brace that opens
    no namespace, class, struct or enum), or '' at file scope."""
    stack = []
    for i in range(at):
        c = code[i]
        if c == "{":
            stack.append(i)
        elif c == "}" and stack:
            stack.pop()
    for open_at in stack:
        head_start = max(code.rfind(";", 0, open_at), code.rfind("}", 0, open_at), code.rfind("{", 0, open_at)) + 1
        if re.search(r"\b(?:namespace|class|struct|enum|extern)\b", code[head_start:open_at]):
            continue
        return code[open_at:closing(code, open_at, "{}") + 1]
    return ""


def settings_as_json_text(rel, code):
    """Text settings that hold JSON, and settings files opened beside the user defaults."""
    found = []
    for m in TEXT_SETTING.finditer(code):
        if JSON_TEXT.search(enclosing_function(code, m.start())):
            number = code.count("\n", 0, m.start()) + 1
            found.append(f"{rel}:{number}: keeps JSON as text through {m.group(1)}(); keep the list or record in a "
                         "PersistedValue or PersistedList, which keeps what it cannot read")
    if rel not in QSETTINGS_READERS:
        for m in QSETTINGS.finditer(code):
            number = code.count("\n", 0, m.start()) + 1
            found.append(f"{rel}:{number}: keeps settings in a QSettings beside the user defaults; keep them in a "
                         "PersistedValue or PersistedList, or list a reader of another program's file in "
                         "QSETTINGS_READERS with its reason")
    return found


def direct_work_allowed(rel):
    return any(rel == name or (name.endswith("/") and rel.startswith(name)) for name in DIRECT_WORK_USERS)


def violations(root):
    found = []
    names = effect_type_names(root)
    transitions = transition_kinds(root)
    commands = declared_commands(root)
    for rel, path in source_files(root, SOURCE_SUFFIXES):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        found += [f"{root}/{v}" for v in effect_type_literals(rel, text, names)]
        found += [f"{root}/{v}" for v in unknown_effect_types(rel, text, names, transitions)]
        found += [f"{root}/{v}" for v in stored_type_literals(rel, text)]
        found += [f"{root}/{v}" for v in declared_elsewhere(rel, text)]
        found += [f"{root}/{v}" for v in keys_declared_elsewhere(rel, text, commands)]
        found += [f"{root}/{v}" for v in session_casts(rel, text)]
        found += [f"{root}/{v}" for v in central_panel_writers(rel, text)]
        if rel.startswith(ALLOWED_FOLDER):
            continue
        if not QUICK.search(text):
            continue
        raw_lines = text.split("\n")
        text = code_only(text)
        found += [f"{root}/{v}" for v in settings_as_json_text(rel, text)]
        listed = direct_work_allowed(rel)
        hand_delivery = not listed and bool(HAND_DELIVERY.search(text))
        for number, line in enumerate(text.split("\n"), 1):
            if hand_delivery and WORK_POOLS_START.search(line):
                found.append(f"{root}/{rel}:{number}: starts work on a pool and delivers its result by hand; "
                             "start it through a JobSlot")
            if SAVE_FILE.search(line) and rel not in SAVE_FILE_WRITERS:
                found.append(f"{root}/{rel}:{number}: writes a file through QSaveFile; write it through AtomicFile "
                             "(Platform/Foundation), or list the file with its reason in SAVE_FILE_WRITERS")
            for m in DEFAULTS_DATA.finditer(line):
                found.append(f"{root}/{rel}:{number}: reads or writes stored data with {m.group(1)}(); "
                             "keep it in a PersistedValue or PersistedList")
            if listed:
                continue
            if WORK_POOLS_RUN.search(line):
                found.append(f"{root}/{rel}:{number}: reaches a shared pool; start the work through a JobSlot")
            elif DIRECT_WORK.search(line) or (line.lstrip().startswith("#include")
                                              and DIRECT_WORK_HEADER.search(raw_lines[number - 1])):
                found.append(f"{root}/{rel}:{number}: reaches the shared pools through DirectWork; start the work "
                             "through a JobSlot, or list the file with its reason in DIRECT_WORK_USERS")
    found += [f"{root}/{v}" for v in landed_planned_panels(root)]
    return found


def main(argv):
    roots = argv[1:] or ["src"]
    missing = [r for r in roots if not os.path.isdir(r)]
    if missing:
        print("check-foundation-guards: no such folder: " + ", ".join(missing), file=sys.stderr)
        return 2
    found = [v for root in roots for v in violations(root)]
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} place(s) keep stored data, start long work, name effect types outside "
              "the foundation's types, keep a central list or a key or run beside its command, or cast a factory's session, see scripts/check-foundation-guards.py.")
        return 1
    print("stored data, long work and effect types go through the foundation")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
