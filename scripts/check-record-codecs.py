#!/usr/bin/env python3
"""Fails when a file writes a plain record's JSON by hand.

A record that is plain data lists its fields once (Platform/Foundation/RecordField.h),
and its writer, reader and hash are generated from that list (RecordJson.h), so a
field cannot be written under one key and read under another, or added to the
writer and forgotten in the reader. A `toJson` that builds its object member by
member (JsonObjectWriter, jsonObjectFrom, Json::object) is a record written by hand.

Only a file format that the description cannot say (a foreign file's layout, a
versioned migration that reads old keys) is written by hand, and the function says
why in a comment beginning `Hand-written codec:` that stands directly above it (the
comment lines right before its definition, a `template` line between them
allowed). The comment speaks for that function alone: another hand-written codec
in the same file needs its own.

The same holds for a codec by any other name: a definition named `encode*`,
`decode*`, `write*`, `read*` or `*Json` that builds a JSON object member by member
or reads one's keys by hand (its text speaks of JSON: Json, QJsonObject,
nlohmann) is a record written by hand too, and so is any function, whatever its
name, that returns a JSON object (Json, QJsonObject, optional or expected of one)
it builds member by member.

Usage: check-record-codecs.py [root ...]   (default: src)
Each root is a source tree whose paths are reported relative to it.
Exit status 0 when nothing is found, 1 otherwise, 2 on a bad argument.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import closing, code_only, source_files  # noqa: E402

# The record codec's own home and its helpers.
ALLOWED = ("Platform/Foundation/JsonCodec.", "Platform/Foundation/RecordJson.h", "Core/Models/JsonRecord.h")

# A definition of a writer or a reader, whatever it returns (Json, JsonStatus, std::optional<R>).
_DEFINITION = r"^[ \t]*(?:static\s+|inline\s+)*[\w:<>,&* ]*?[\w>&*]\s*(?<![\w:])(?:\w+::)*({names})\s*\("
TO_JSON = re.compile(_DEFINITION.format(names=r"toJson"), re.MULTILINE)
FROM_JSON = re.compile(_DEFINITION.format(names=r"fromJson"), re.MULTILINE)
# Codecs by other names, held to the rule when their text speaks of JSON.
OTHER_WRITER = re.compile(_DEFINITION.format(names=r"encode\w*|write\w*|\w+Json"), re.MULTILINE)
OTHER_READER = re.compile(_DEFINITION.format(names=r"decode\w*|read\w*"), re.MULTILINE)
JSON_TYPE = re.compile(r"Json|nlohmann")
# Any definition at all: a writer is known by its type, whatever its name. One that
# returns a JSON object (Json, QJsonObject, an nlohmann json, optional or expected)
# and builds it member by member is a record written by hand.
ANY_DEFINITION = re.compile(_DEFINITION.format(names=r"[A-Za-z_]\w*"), re.MULTILINE)
RETURNS_JSON = re.compile(r"(?:^|[\s:<,])(?:Json|QJsonObject|json|ordered_json)\s*(?:>\s*)?[&*]?$"
                          r"|(?:optional|expected)\s*<\s*(?:\w+::)*(?:Json|QJsonObject|json|ordered_json)\s*[,>]")
NOT_A_FUNCTION = {"if", "for", "while", "switch", "return", "catch", "sizeof", "decltype", "static_assert"}
# Literals are blanked to spaces where this is matched, so `j["key"]` reads `j[     ]`.
BY_HAND = re.compile(r"\bJsonObjectWriter\b|\bjsonObjectFrom\s*\(|\bJson::object\s*\(|\w\s*\[ +\]\s*=[^=]"
                     r"|\b(?:Json|QJsonObject)(?:\s+\w+)?\s*(?:=\s*)?\{\s*\{|\breturn\s*\{\s*\{")
READ_BY_HAND = re.compile(r"\bJsonObjectReader\b|\w\s*\[ +\]|(?:\.|->)\s*(?:value|at|find|contains|count|required|optional|orDefault)"
                          r"\s*\(\s*(?:u8?)?\"")
REASON = re.compile(r"//[^\n]*\bHand-written codec:[ \t]*[^\s]|/\*(?:(?!\*/).)*?\bHand-written codec:[ \t]*[^\s*]", re.DOTALL)


def body_after(code, start):
    """The text of the braces that follow `start` (the function's body), or ''."""
    open_at = code.find("{", start)
    semicolon = code.find(";", start)
    if open_at < 0 or (0 <= semicolon < open_at):
        return ""  # a declaration
    return code[open_at:closing(code, open_at, "{}") + 1]


COMMENT = re.compile(r'/\*.*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)


def without_comments(text):
    """The text with comments blanked and literals kept, keeping every position."""
    return COMMENT.sub(lambda m: m.group(0) if m.group(0)[0] in "\"'" else re.sub(r"[^\n]", " ", m.group(0)), text)


def reasoned_above(raw_lines, line):
    """Whether the comment lines right above line `line` (1-based; a `template` line
    between allowed) say why the function below them is written by hand."""
    i = line - 2
    while i >= 0 and TEMPLATE_LINE.match(raw_lines[i]):
        i -= 1
    block = []
    in_block = False
    while i >= 0:
        text = raw_lines[i].strip()
        if in_block:
            block.append(text)
            if text.startswith("/*"):
                in_block = False
        elif text.startswith("//"):
            block.append(text)
        elif text.endswith("*/"):
            block.append(text)
            in_block = not text.startswith("/*")
        else:
            break
        i -= 1
    return bool(REASON.search("\n".join(reversed(block)) + "\n"))


TEMPLATE_LINE = re.compile(r"^\s*template\s*<.*>\s*$")


def hand_written(text):
    """Each definition that builds an object by hand (a writer) or reads its keys by
    hand (a reader): its line and whether the comment above it gives the reason."""
    code = code_only(text)
    with_literals = without_comments(text)
    raw_lines = text.split("\n")
    lines = []

    def record(m):
        line = code.count("\n", 0, m.start()) + 1
        lines.append((line, reasoned_above(raw_lines, line)))

    def is_json(m, body):
        return bool(JSON_TYPE.search(code[m.start():m.end()]) or JSON_TYPE.search(body))

    def reads_by_hand(m, body):
        start = code.find("{", m.end())
        return bool(READ_BY_HAND.search(body) or READ_BY_HAND.search(with_literals[start:start + len(body)]))

    def signature_json(m, body):
        head = code[m.start():code.find("{", m.end())]
        return bool(JSON_TYPE.search(head) or JSON_TYPE.search(body))

    for m in TO_JSON.finditer(code):
        if BY_HAND.search(body_after(code, m.end())):
            record(m)
    for m in FROM_JSON.finditer(code):
        body = body_after(code, m.end())
        if body and reads_by_hand(m, body):
            record(m)
    for m in OTHER_WRITER.finditer(code):
        body = body_after(code, m.end())
        if body and signature_json(m, body) and BY_HAND.search(body):
            record(m)
    for m in OTHER_READER.finditer(code):
        body = body_after(code, m.end())
        if body and signature_json(m, body) and reads_by_hand(m, body):
            record(m)
    for m in ANY_DEFINITION.finditer(code):
        if m.group(1) in NOT_A_FUNCTION:
            continue
        body = body_after(code, m.end())
        if not body:
            continue
        returns = re.sub(r"(?:\w+::)*$", "", code[m.start():m.start(1)]).strip()
        if RETURNS_JSON.search(returns) and BY_HAND.search(body):
            record(m)
    return sorted(set(lines))


def hand_written_lines(text):
    """The line numbers of the hand-written codecs, with a reason or without."""
    return [line for line, _ in hand_written(text)]


def unreasoned_lines(text):
    """The line numbers of the hand-written codecs that no comment above explains."""
    if not QUICK.search(text):
        return []
    return [line for line, reasoned in hand_written(text) if not reasoned]


QUICK = re.compile(r"toJson|fromJson|encode|decode|write|read", re.IGNORECASE)


def violations(roots):
    found = []
    for root in roots:
        for rel, path in source_files(root):
            if rel.startswith(ALLOWED):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                lines = unreasoned_lines(f.read())
            for line in lines:
                found.append(f"{root}/{rel}:{line}: writes or reads a record's fields by hand; describe them with "
                             "RecordField (RecordJson.h), or say why the format needs it in a comment beginning "
                             "'Hand-written codec:' right above this function")
    return found


def main(argv):
    roots = argv[1:] or ["src"]
    if any(r.startswith("-") for r in roots):
        print("usage: check-record-codecs.py [root ...]", file=sys.stderr)
        return 2
    missing = [r for r in roots if not os.path.isdir(r)]
    if missing:
        print("check-record-codecs: no such folder: " + ", ".join(missing), file=sys.stderr)
        return 2
    found = violations(roots)
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} place(s) write records by hand, see scripts/check-record-codecs.py.")
        return 1
    print("records are written from their field descriptions")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
