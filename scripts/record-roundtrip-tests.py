#!/usr/bin/env python3
"""Writes the record round-trip tests: one GoogleTest case per record that states
its fields in a static `fields()` in a header under src/, each checking that the
record written from its description reads back as it was (tests/Platform/Foundation/RecordRoundTrip.h).

A record whose description is kept beside its codec in a .cpp
(`recordFields(std::type_identity<R>)`) cannot be seen from a test; its case is
written from the description's text instead: each described member is given a
sample, and the record goes through the toJson/fromJson its header declares.

  record-roundtrip-tests.py --src DIR --out-dir DIR

Each file is rewritten only when its text changes, so a rebuild keeps its object.
"""
import argparse
import os
import re
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import code_only, source_files  # noqa: E402

FIELDS = re.compile(r"\bstatic\s+constexpr\s+auto\s+fields\s*\(\s*\)")
SCOPE = re.compile(r"\b(namespace|struct|class)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*(?:::\w+)*)?[^;{}()]*\{|\{|\}")


def enter_scope(stack, m, named):
    """Follows one brace token `m` on a stack of open scopes: a closing brace
    leaves the innermost, a bare opening brace enters a block, and a named
    opening enters `named` (a (kind, name) pair)."""
    token = m.group(0)
    if token == "}":
        if stack:
            stack.pop()
    elif token == "{":
        stack.append(("block", None))
    else:
        stack.append(named)


def described_records(code):
    """The qualified names of the records whose body states fields()."""
    stack, names = [], []
    wanted = {m.start() for m in FIELDS.finditer(code)}
    events = sorted([(m.start(), "scope", m) for m in SCOPE.finditer(code)] + [(p, "fields", None) for p in wanted],
                    key=lambda e: e[0])
    for _, kind, m in events:
        if kind == "fields":
            records = [n for k, n in stack if k in ("struct", "class")]
            if records and stack[-1][0] in ("struct", "class"):
                names.append("::".join(n for k, n in stack if k != "block" and n))
            continue
        enter_scope(stack, m, (m.group(1), m.group(2) or ""))
    return names


FIELDS_BESIDE = re.compile(r"\brecordFields\s*\(\s*std::type_identity\s*<\s*([\w:]+)\s*>\s*\)\s*\{")
DESCRIBED = re.compile(r'\b(field|fieldAs\s*<[^>]*>|fieldTolerant|fieldOrDefault|fieldOmittedWhenDefault)\s*\(\s*'
                       r'"([^"]+)"\s*,\s*&\s*[\w:]+::(\w+)\s*[,)]')
NAMESPACE = re.compile(r"\bnamespace\s+([A-Za-z_][\w:]*)?\s*\{|\{|\}")


# Records whose codec refuses one left as made, and why that is right: they are
# not checked for reading back a record with nothing set.
UNSET_REFUSED = {
    "oryn::RenderQueueJob": "a job without an id is refused: the queue gives every job one",
}


def body_at(code, start):
    """The end of the braced body whose opening brace is at `start`."""
    depth = 0
    for i in range(start, len(code)):
        if code[i] == "{":
            depth += 1
        elif code[i] == "}":
            depth -= 1
            if depth == 0:
                return i
    return len(code)


def namespace_at(code, position):
    """The named namespace the text at `position` is in ("oryn", "oryn::ai"), or
    None inside an unnamed one or a block."""
    stack = []
    for m in NAMESPACE.finditer(code, 0, position):
        enter_scope(stack, m, ("namespace", m.group(1)))
    names = []
    for kind, name in stack:
        if kind == "block":
            continue
        if name is None:
            return None
        names.append(name)
    return "::".join(names)


WRITER = re.compile(r"\bJson\s+toJson\s*\(\s*const\s+([\w:]+)\s*&")
READER = re.compile(r"\bJsonStatus\s+fromJson\s*\(\s*const\s+Json\s*&\s*\w*\s*,\s*([\w:]+)\s*&")
DECLARED = re.compile(r"\b(?:struct|class)\s+([A-Za-z_]\w*)\b[^;{}()]*\{")


class CodecIndex:
    """Which headers declare a toJson and a fromJson for each record name, and which
    declare each struct, read once."""

    def __init__(self, headers):
        self.writers, self.readers, self.declared = {}, {}, {}
        for rel, code in headers.items():
            for m in WRITER.finditer(code):
                self.writers.setdefault(m.group(1), set()).add(rel)
            for m in READER.finditer(code):
                self.readers.setdefault(m.group(1), set()).add(rel)
            for m in DECLARED.finditer(code):
                self.declared.setdefault(m.group(1), set()).add(rel)

    def header(self, last, qualified):
        """The header that declares the record's toJson and fromJson (the one that
        also declares the struct, when there is one), or None."""
        found = sorted(self.writers.get(qualified, set()) & self.readers.get(qualified, set()))
        if not found or last not in self.declared:
            return None
        for rel in found:
            if rel in self.declared[last]:
                return rel
        return found[0]


def records_beside(src, headers):
    """(header, qualified record name, [(key, member)]) for each record
    whose description is in a .cpp and whose codec a header declares."""
    index = CodecIndex(headers)
    out = []
    for rel, path in source_files(src, (".cpp",)):
        if rel.startswith(("Views/", "Theme/")) or "/UI/" in rel:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if "recordFields" not in text:
            continue
        code = code_only(text)
        for m in FIELDS_BESIDE.finditer(code):
            namespace = namespace_at(code, m.start())
            if namespace is None:
                continue
            name = m.group(1)
            end = body_at(code, m.end() - 1)
            # The description must be one plain list of fields: anything else in
            # its body (a rule spelt out, a condition) is the codec's own business.
            members = [(d.group(2), d.group(3)) for d in DESCRIBED.finditer(text, m.end(), end)]
            if not members:
                continue
            last = name.split("::")[-1]
            header = index.header(last, name)
            if not header:
                continue
            out.append((header, namespace + "::" + name, members))
    return out


BATCHES = 8


def batch_of(header):
    """The batch a header's cases are written to: fixed by the header's path, so a
    record added later rewrites (and recompiles) one batch only."""
    return zlib.crc32(header.encode("utf-8")) % BATCHES


def case_lines(records, beside):
    """(header, lines) for each record's case, once per case name."""
    cases, seen = [], set()
    for header, name in records:
        case = re.sub(r"\W", "_", name.removeprefix("oryn::"))
        if case in seen:
            continue
        seen.add(case)
        cases.append((header, [f"TEST(RecordRoundTrip, {case}) {{ oryn::test::RecordRoundTrip::check<{name}>(\"{name}\"); }}"]))
    for header, name, members in beside:
        case = re.sub(r"\W", "_", name.removeprefix("oryn::"))
        if case in seen:
            continue
        seen.add(case)
        listed = ", ".join(f'member<R>("{key}", &R::{member})' for key, member in members)
        unset = "false" if name in UNSET_REFUSED else "true"
        cases.append((header, [f"TEST(RecordRoundTrip, {case})", "{",
                               "    using namespace oryn::test::RecordRoundTrip;",
                               f"    using R = {name};",
                               f'    checkCodec<R>("{name}", std::tuple{{{listed}}}, {unset});', "}"]))
    return cases


def write_if_changed(path, text):
    old = open(path).read() if os.path.exists(path) else None
    if old != text:
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--src", required=True)
    # The cases are written to BATCHES files (OUT_DIR/RecordRoundTripTest<N>.cpp):
    # in one file their template instances took over 4 GB of compiler memory.
    parser.add_argument("--out-dir", required=True)
    args = parser.parse_args(argv[1:])
    records = []
    headers = {}
    for rel, path in source_files(args.src, (".h",)):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if not (rel.startswith(("Views/", "Theme/")) or "/UI/" in rel):
            headers[rel] = code_only(text)
        # Records of the widget library are not the core test program's to see.
        if "fields()" not in text or rel.startswith(("Views/", "Theme/")) or "/UI/" in rel:
            continue
        found = described_records(code_only(text))
        # A record inside a class template or an unnamed scope cannot be named here.
        records += [(rel, n) for n in found if n and "::::" not in n]
    beside = records_beside(args.src, headers)
    batches = [([], []) for _ in range(BATCHES)]
    for header, lines in case_lines(records, beside):
        includes, body = batches[batch_of(header)]
        if header not in includes:
            includes.append(header)
        body += lines
    for number, (includes, body) in enumerate(batches):
        text = "\n".join(["// Generated by scripts/record-roundtrip-tests.py from the records' field descriptions; do not edit.", ""]
                         + [f'#include "{rel}"' for rel in includes]
                         + ['#include "Platform/Foundation/RecordRoundTrip.h"', "", "namespace {", ""]
                         + body + ["", "} // namespace", ""])
        write_if_changed(os.path.join(args.out_dir, f"RecordRoundTripTest{number}.cpp"), text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
