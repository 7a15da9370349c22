#!/usr/bin/env python3
"""Fails when code outside src/Platform/Foundation keeps stored data or starts
long work the way the foundation's types exist to replace.

Stored data: a store's lists and records go through PersistedValue or
PersistedList (Platform/Foundation), which keep aside what they cannot read so
that the next save never writes over it. A store that reads or writes the user
defaults' data itself (dataValue, setData, stringListValue, setStringList) tends
to drop a whole list for one bad element, and the next save makes the loss
permanent. Plain one-value settings (a flag, a number, a text) are read with
the typed getters and are not checked here.

Long work: stores and views start it through JobRegistry (a member JobSlot),
which cancels it at shutdown and never delivers to an owner that is gone.
WorkPools::run hands back a bare future; outside Platform/Foundation only the
files listed below may call it, each with its reason.

Effect types: an effect's type string is named once, in Core/Models/EffectTypeName.h,
and every other place uses its constant, so a misspelt type cannot silently stop
a feature drawing. A string literal equal to one of the names listed there fails,
anywhere outside that header and the file formats listed below. A name that is
one word without an underscore ("lut", "transition", "colorMatch") is also an
ordinary word (a JSON key, an XML element, a tag, a parameter), so it fails only
on a line that speaks of an effect or a type. A literal that only shares a type's
spelling (a browser row's id, a parameter key on an effect's line) is marked by a
// comment saying "not an effect type" and what it is instead, at the end of its
line or alone on the line above.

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
from source_text import code_only, source_files  # noqa: E402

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

WORK_POOLS_RUN = re.compile(r"\bWorkPools::run\s*\(")

# Files that name none of these are not read further.
QUICK = re.compile(r"WorkPools::run|dataValue|setData|stringListValue|setStringList")

# Files that may call WorkPools::run, each with the reason.
WORK_POOLS_RUN_EXCEPTIONS = {
    # The viewer's real-time decoders and their helpers: a frame or a block of
    # sound starts at once, never behind analyses or exports queued as jobs.
    "Media/Viewer/": "the viewer's real-time decoding",
    "Platform/Media/MediaWorkPool.h": "the media pool's own helper, below the job types' users",
    # Engines that split one job's work into parts side by side and join them
    # before the job returns; they run inside a job, never for a store or a view.
    "Core/Engine/Analysis/TranscriptEngine.cpp": "parts of one transcription job",
    "Core/Engine/Playback/TimelinePlayerCache.cpp": "the viewer's player item build",
    "Core/Services/Publish/PublishUpload.cpp": "the next upload piece read inside the upload",
    "Export/BlackStretchDetector.cpp": "parts of one measurement, joined before it returns",
    "Export/ExportReadinessPlan.cpp": "the mix measured beside the black detection, inside one run",
    "AI/Provider/LocalAIPipelineSignals.cpp": "helpers of one analysis, joined before it returns",
    # A cancelled run's staged folder is removed when its work returns, which a
    # job whose result is dropped would leave behind.
    "App/DiagnosticsBundle/DiagnosticsBundle.cpp": "clears a cancelled run's staged folder when it returns",
}

EFFECT_TYPE_HEADER = "Core/Models/EffectTypeName.h"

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

EFFECT_TYPE_CONSTANT = re.compile(r'inline\s+constexpr\s+QLatin1String\s+\w+\s*\{\s*"([^"\\]+)"\s*\}')
# Comments, or string literals (kept).
COMMENT_OR_STRING = re.compile(r'/\*.*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)
STRING_LITERAL = re.compile(r'"((?:\\.|[^"\\\n])*)"')
# A line whose code (not its literals) speaks of an effect or its type.
EFFECT_CONTEXT = re.compile(r"[tT]ype|[eE]ffect")
PLAIN_WORD = re.compile(r"[A-Za-z]+")
# A line comment that says the line's literals only share a type's spelling.
NOT_A_TYPE = re.compile(r"\bnot an effect type\b")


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


def run_allowed(rel):
    return any(rel == name or (name.endswith("/") and rel.startswith(name)) for name in WORK_POOLS_RUN_EXCEPTIONS)


def violations(root):
    found = []
    names = effect_type_names(root)
    for rel, path in source_files(root, SOURCE_SUFFIXES):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        found += [f"{root}/{v}" for v in effect_type_literals(rel, text, names)]
        if rel.startswith(ALLOWED_FOLDER):
            continue
        if not QUICK.search(text):
            continue
        text = code_only(text)
        for number, line in enumerate(text.split("\n"), 1):
            for m in DEFAULTS_DATA.finditer(line):
                found.append(f"{root}/{rel}:{number}: reads or writes stored data with {m.group(1)}(); "
                             "keep it in a PersistedValue or PersistedList")
            if WORK_POOLS_RUN.search(line) and not run_allowed(rel):
                found.append(f"{root}/{rel}:{number}: calls WorkPools::run; start the work through a JobSlot")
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
        print(f"{len(found)} place(s) keep stored data, start long work or name effect types outside "
              "the foundation's types, see scripts/check-foundation-guards.py.")
        return 1
    print("stored data, long work and effect types go through the foundation")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
