#!/usr/bin/env python3
"""Fails when code reads outside data past the bounded edges the foundation keeps.

Every reader of outside text is linear in its input and bounded in memory, and an
allocation failure inside it becomes that reader's refusal, never the process's
end. The edges that hold this live in src/Platform/Foundation:

- XML goes through SafeXmlReader, which refuses declared entities and default
  attributes and counts the attributes of every element before Qt reads them (Qt
  checks one element's attributes for repeats pairwise). A QXmlStreamReader made
  anywhere else reads without those bounds.
- JSON goes through parseJson() (Json.h), which counts the values of a large
  document before building any and turns a failed allocation into its error. The
  library's own entry points (Json::parse, json::parse, sax_parse, accept) throw
  on a failed allocation and build without a bound, and so do Qt's readers
  (QJsonDocument::fromJson, QCborValue::fromCbor, QCborStreamReader).
- Compressed data goes through Gzip::decompress, which caps what it inflates to.
  zlib's inflate() and uncompress(), and qUncompress, called elsewhere have no cap.

JSON is held by shape as well as by name: the library's readers under any name a
file gives its types (`using Doc = nlohmann::json; Doc::parse(...)`), its binary
readers (from_cbor, from_msgpack, from_bson, from_ubjson, from_bjdata), its
`"..."_json` literal and a stream read into a JSON value (`in >> tree`), and a
tokeniser written by hand: a file that tests characters against an opening brace
or bracket, a double quote and a colon is reading JSON's punctuation itself.

A file that must call the library itself is listed below with its reason, and
catches the allocation failure at its own edge (ReaderMemory::orRefuse).

Comments and string literals are not checked, so a comment may name the rule.

Usage: check-bounded-readers.py [root ...]   (default: src)
Exit status 0 when every reader passes the edges, 1 otherwise, 2 on a bad argument.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import code_only, source_files  # noqa: E402

RULES = [
    (re.compile(r"\bQXmlStreamReader\s+\w+\s*[({;]|\bnew\s+QXmlStreamReader\b|\bQXmlStreamReader\s*[({]"),
     "makes a QXmlStreamReader; read outside XML through SafeXmlReader"),
    (re.compile(r"\b(?:Json|json|ordered_json|basic_json\s*<[^>]*>)\s*::\s*(?:parse|sax_parse|accept)\s*\("),
     "parses JSON with the library itself; read outside JSON through parseJson()"),
    (re.compile(r"\binflate(?:Init2?|Back)?\s*\("),
     "inflates with zlib itself; read compressed data through Gzip::decompress"),
    # Qt's own JSON and CBOR readers build the whole tree with no count and no cap.
    (re.compile(r"\bQJsonDocument\s*::\s*fromJson\s*\(|\bQCborValue\s*::\s*fromCbor\s*\(|\bQCborStreamReader\b"
                r"|\bQJsonDocument\s*::\s*fromRawData\s*\("),
     "parses JSON or CBOR with Qt's reader; read outside JSON through parseJson()"),
    (re.compile(r"\buncompress2?\s*\(|\bqUncompress\s*\("),
     "uncompresses with zlib or Qt itself; read compressed data through Gzip::decompress"),
]

ALLOWED_FOLDER = "Platform/Foundation/"

# Files that call a library entry point themselves, each with the reason.
EXCEPTIONS = {
    # Reads the few members the project list shows from the project document in
    # one pass of the library's event parser, building no tree; the document is
    # capped in size and the read is wrapped in ReaderMemory::orRefuse.
    "Core/Engine/Project/ProjectPackageSummary.cpp": "the project list's one-pass summary",
    # Undoes an HTTP reply's content encodings: gzip members one after another, zlib
    # and raw deflate streams, which Gzip does not read. Each step is capped by the
    # reply's size cap and the whole is wrapped in ReaderMemory::orRefuse.
    "Platform/Net/HttpContentDecoding.cpp": "the HTTP client's content decoding",
}

# Files that read JSON's punctuation by hand, each with the reason (none today:
# every JSON reader lives in Platform/Foundation, behind parseJson()).
HAND_READERS = {}

# The types a JSON or CBOR document is read into; a file's own aliases of them are
# found and held too.
JSON_TYPES = r"(?:nlohmann\s*::\s*)?(?:Json|json|ordered_json|basic_json\s*<[^>]*>)|QJsonDocument|QCborValue"
ALIAS = re.compile(r"\busing\s+(\w+)\s*=\s*(?:::)?(?:oryn\s*::\s*)?(" + JSON_TYPES + r")\s*;"
                   r"|\btypedef\s+(?:::)?(?:oryn\s*::\s*)?(" + JSON_TYPES + r")\s+(\w+)\s*;")
# The library's readers whose names no other code uses.
BINARY_READER = re.compile(r"::\s*(?:from_cbor|from_msgpack|from_bson|from_ubjson|from_bjdata)\s*\(")
# The user-defined literal, after code_only() has blanked the string before it.
JSON_LITERAL = re.compile(r"(?<![\w.])_json(?:_pointer)?\b")
# A character literal of JSON's punctuation (comments gone, literals kept).
PUNCTUATION = re.compile(r"""(?<![0-9A-Za-z_])(?:u8|u|U|L)?'(\\"|"|\{|\[|:)'""")
# Comments and string literals, blanked before the punctuation is read; a character
# literal is matched first so that its quote ('"') starts no string.
_LEXEMES = re.compile(r"""(?<![0-9A-Za-z_])(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*'|/\*.*?\*/|//[^\n]*"""
                      r'|"(?:\\.|[^"\\\n])*"', re.DOTALL)


def without_comments(raw):
    """The text with comments and string literals blanked, character literals kept."""
    return _LEXEMES.sub(lambda m: m.group(0) if m.group(0)[0] not in '/"' else re.sub(r"[^\n]", " ", m.group(0)), raw)


def aliases(code):
    """The names a file gives the JSON types, its own aliases of aliases included."""
    names = set()
    for m in ALIAS.finditer(code):
        names.add(m.group(1) or m.group(4))
    grown = True
    while grown:
        grown = False
        for m in re.finditer(r"\busing\s+(\w+)\s*=\s*(\w+)\s*;", code):
            if m.group(2) in names and m.group(1) not in names:
                names.add(m.group(1))
                grown = True
    return names


def json_by_shape(raw, code):
    """(line, message) for each JSON read the file makes under a name of its own."""
    found = []
    names = aliases(code)
    held_names = sorted(names - {"Json", "json", "ordered_json"})
    alias_read = re.compile(r"\b(?:" + "|".join(map(re.escape, held_names)) + r")\s*::\s*"
                            r"(?:parse|sax_parse|accept|fromJson|fromCbor|fromRawData)\s*\(") if held_names else None
    values = set()
    for m in re.finditer(r"\b(?:" + "|".join(map(re.escape, sorted(names | {"Json", "json", "ordered_json"})))
                         + r")\s+(\w+)\s*[;={]", code):
        values.add(m.group(1))
    stream_read = re.compile(r">>\s*(?:" + "|".join(map(re.escape, sorted(values))) + r")\b") if values else None
    for number, line in enumerate(code.split("\n"), 1):
        if alias_read and alias_read.search(line):
            found.append((number, "parses JSON with the library under a name of its own; read outside JSON through "
                                  "parseJson()"))
        elif BINARY_READER.search(line):
            found.append((number, "reads a binary JSON encoding with the library itself; read outside data through "
                                  "the bounded edges"))
        elif JSON_LITERAL.search(line):
            found.append((number, "parses JSON text with the library's _json literal; read it through parseJson()"))
        elif stream_read and stream_read.search(line):
            found.append((number, "reads a stream into a JSON value with the library itself; read outside JSON "
                                  "through parseJson()"))
    punctuation = {}
    for m in PUNCTUATION.finditer(without_comments(raw)):
        kind = {"{": "open", "[": "open", '\\"': "quote", '"': "quote", ":": "colon"}[m.group(1)]
        punctuation.setdefault(kind, raw.count("\n", 0, m.start()) + 1)
    if len(punctuation) == 3:
        found.append((max(punctuation.values()), "tests characters against JSON's braces, quotes and colons: a JSON "
                                                 "reader by hand; read outside JSON through parseJson()"))
    return found


# Text the application writes itself and reads straight back (an effect row's own
# encoding, typed by no one): not outside data.
OWN_TEXT = re.compile(r"Json::parse\(text->toStdString\(\)\)")


def violations(root):
    found = []
    for rel, path in source_files(root):
        if rel.startswith(ALLOWED_FOLDER) or rel in EXCEPTIONS:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            raw = f.read()
        text = code_only(raw)
        raw_lines = raw.split("\n")
        for number, line in enumerate(text.split("\n"), 1):
            for rule, message in RULES:
                if rule.search(line) and not OWN_TEXT.search(raw_lines[number - 1]):
                    found.append(f"{root}/{rel}:{number}: {message}")
        if rel not in HAND_READERS:
            found.extend(f"{root}/{rel}:{number}: {message}" for number, message in json_by_shape(raw, text))
    return found


def main(argv):
    roots = argv[1:] or ["src"]
    missing = [r for r in roots if not os.path.isdir(r)]
    if missing:
        print("check-bounded-readers: no such folder: " + ", ".join(missing), file=sys.stderr)
        return 2
    found = [v for root in roots for v in violations(root)]
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} place(s) read outside data past the bounded edges, see scripts/check-bounded-readers.py.")
        return 1
    print("outside data is read through the bounded edges")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
