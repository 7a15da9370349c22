#!/usr/bin/env python3
"""Fails when a file writes a plain record's JSON by hand.

A record that is plain data lists its fields once (Platform/Foundation/RecordField.h),
and its writer, reader and hash are generated from that list (RecordJson.h), so a
field cannot be written under one key and read under another, or added to the
writer and forgotten in the reader. A `toJson` that builds its object member by
member (JsonObjectWriter, jsonObjectFrom, Json::object) is a record written by hand.

Only a file format that the description cannot say (a foreign file's layout, a
versioned migration that reads old keys) is written by hand, and the file says
why in a comment beginning `Hand-written codec:`.

Usage: check-record-codecs.py [root ...]   (default: src)
Each root is a source tree whose paths are reported relative to it.
Exit status 0 when nothing is found, 1 otherwise, 2 on a bad argument.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import code_only, source_files  # noqa: E402

# The record codec's own home and its helpers.
ALLOWED = ("Platform/Foundation/JsonCodec.", "Platform/Foundation/RecordJson.h")

# A definition of a writer or a reader, whatever it returns (Json, JsonStatus, std::optional<R>).
TO_JSON = re.compile(r"^[ \t]*(?:static\s+|inline\s+)*[\w:<>, ]*?[\w>]\s+(?:\w+::)*toJson\s*\(", re.MULTILINE)
FROM_JSON = re.compile(r"^[ \t]*(?:static\s+|inline\s+)*[\w:<>, ]*?[\w>]\s+(?:\w+::)*fromJson\s*\(", re.MULTILINE)
# Literals are blanked to spaces where this is matched, so `j["key"]` reads `j[     ]`.
BY_HAND = re.compile(r"\bJsonObjectWriter\b|\bjsonObjectFrom\s*\(|\bJson::object\s*\(|\w\s*\[ +\]\s*=[^=]"
                     r"|\bJson(?:\s+\w+)?\s*(?:=\s*)?\{\s*\{|\breturn\s*\{\s*\{")
READ_BY_HAND = re.compile(r"\bJsonObjectReader\b|\w\s*\[ +\]|\.\s*(?:value|at|find|contains|count|required|optional|orDefault)"
                          r"\s*\(\s*(?:u8?)?\"")
REASON = re.compile(r"//[^\n]*\bHand-written codec:[ \t]*[^\s]|/\*(?:(?!\*/).)*?\bHand-written codec:[ \t]*[^\s*]", re.DOTALL)


def body_after(code, start):
    """The text of the braces that follow `start` (the function's body), or ''."""
    open_at = code.find("{", start)
    semicolon = code.find(";", start)
    if open_at < 0 or (0 <= semicolon < open_at):
        return ""  # a declaration
    depth = 0
    for i in range(open_at, len(code)):
        if code[i] == "{":
            depth += 1
        elif code[i] == "}":
            depth -= 1
            if depth == 0:
                return code[open_at:i + 1]
    return code[open_at:]


COMMENT = re.compile(r'/\*.*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)


def without_comments(text):
    """The text with comments blanked and literals kept, keeping every position."""
    return COMMENT.sub(lambda m: m.group(0) if m.group(0)[0] in "\"'" else re.sub(r"[^\n]", " ", m.group(0)), text)


def hand_written_lines(text):
    """The line numbers of the toJson definitions that build an object by hand and
    of the fromJson definitions that read its keys by hand."""
    code = code_only(text)
    with_literals = without_comments(text)
    lines = []
    for m in TO_JSON.finditer(code):
        if BY_HAND.search(body_after(code, m.end())):
            lines.append(code.count("\n", 0, m.start()) + 1)
    for m in FROM_JSON.finditer(code):
        body = body_after(code, m.end())
        if body:
            start = code.find("{", m.end())
            if READ_BY_HAND.search(body) or READ_BY_HAND.search(with_literals[start:start + len(body)]):
                lines.append(code.count("\n", 0, m.start()) + 1)
    return sorted(lines)


def first_hand_written(text):
    if "toJson" not in text and "fromJson" not in text:
        return None
    lines = hand_written_lines(text)
    return lines[0] if lines and not REASON.search(text) else None


def violations(roots):
    found = []
    for root in roots:
        for rel, path in source_files(root):
            if rel.startswith(ALLOWED):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                line = first_hand_written(f.read())
            if line is not None:
                found.append(f"{root}/{rel}:{line}: writes a record's fields by hand; describe them with RecordField "
                             "(RecordJson.h), or say why the format needs it in a comment beginning 'Hand-written codec:'")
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
