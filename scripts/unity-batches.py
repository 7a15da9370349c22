#!/usr/bin/env python3
"""Writes a target's unity batches: generated files that each include about
`--batch` of its source files, so the precompiled header, the headers they share
and the templates they instantiate are compiled once a batch.

  unity-batches.py --out DIR --root DIR --project DIR --batch N --list FILE

Prints the files to compile, one a line: the batches, then the files compiled
alone. A file starts a new batch when a hash of its path says so (or its batch
is full), so adding or removing a file changes only its own batch and the
others keep their cached objects. Members are included by paths relative to the
batch, which sits in the build folder inside the source tree, so a clone in
another folder writes the same batches.

Files alone: those listed in cmake/unity-alone.txt, and those that include their
own moc output. Files listed in cmake/unity-apart.txt clash with a member of
their batch in the first layout (a file-local name defined twice, an overload
that changes a call); they are batched among themselves, in further layouts
whose cuts are placed by a salted hash: the number after a listed file names its
layout (2 when it clashes in the first two, and so on).

In a batch, a helper one test file defines for itself also takes part in the
overload resolution of the files after it. A helper named like a function of the
shared test support (pulled in by `using namespace test`) could silently win over
the support function in a later file. Test files that define one therefore come
last in their batch, and a file whose helper a later member calls by name is
taken out of its batch: `unity_rules.conflicts` decides, and
scripts/check-unity-alone.py checks the written batches again. The files taken
out share further batches (`lone_…`) where no member calls another's such helper
and no two define the same name (`unity_rules.pack_lone`). So does a test file
that defines a file-level name an earlier member of its batch defines
(`unity_rules.name_clashes`).
"""
import argparse
import hashlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import unity_rules  # noqa: E402


def read_list(path):
    """The listed paths, each with the number after it (1 when none)."""
    listed = {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                fields = line.split()
                if fields and not fields[0].startswith("#"):
                    listed[fields[0]] = int(fields[1]) if len(fields) > 1 else 1
    return listed


def layout(rels, salt, batch, lines_of=lambda rel: 0, budget=0):
    """Cuts the sorted files into batches where a hash of the path says so, and
    before a file that would take the batch past `budget` lines (0: no budget): a
    compile's memory grows with the code it reads, and a batch of long files
    needed over 1.5 GB."""
    batches, current, lines = [], [], 0
    for rel in sorted(rels):
        cut = int(hashlib.md5((salt + rel).encode()).hexdigest()[:6], 16) % batch
        over = budget and lines + lines_of(rel) > budget
        if current and (cut == 0 or len(current) >= 2 * batch or over):
            batches.append(current)
            current, lines = [], 0
        current.append(rel)
        lines += lines_of(rel)
    if current:
        batches.append(current)
    return batches


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--root", required=True)
    ap.add_argument("--project", required=True)
    ap.add_argument("--batch", type=int, required=True)
    ap.add_argument("--lines", type=int, default=0, help="the most source lines a batch may hold (0: no limit)")
    ap.add_argument("--list", required=True, help="a file naming the target's sources, one a line")
    a = ap.parse_args()
    with open(a.list) as f:
        files = [l.strip() for l in f if l.strip()]

    alone = read_list(os.path.join(a.project, "cmake", "unity-alone.txt"))
    apart = read_list(os.path.join(a.project, "cmake", "unity-apart.txt"))
    support = unity_rules.support_names(a.project)
    root_rel = os.path.relpath(a.root, a.project)

    singles, layouts = [], {"": []}
    texts = {}
    for f in sorted(files):
        rel = os.path.relpath(f, a.root)
        listed = os.path.normpath(os.path.join(root_rel, rel))
        with open(f, errors="replace") as src:
            texts[rel] = src.read()
        if listed in alone or unity_rules.includes_own_moc(texts[rel]):
            singles.append(f)
        else:
            salt = f"apart{apart[listed] if apart[listed] > 1 else ''}_" if listed in apart else ""
            layouts.setdefault(salt, []).append(rel)

    os.makedirs(a.out, exist_ok=True)
    up = os.path.relpath(a.root, a.out)
    written = []

    def write_batch(prefix, ordered):
        # Named after its first member, so a batch keeps its name while others change.
        name = prefix + os.path.splitext(ordered[0])[0]
        name = "".join(c if c.isalnum() else "_" for c in name) + ".cpp"
        path = os.path.join(a.out, name)
        body = "// Generated by the build (unity batch); do not edit.\n" + "".join(
            f'#include "{up}/{r}"\n' for r in ordered)
        old = None
        if os.path.exists(path):
            with open(path) as g:
                old = g.read()
        if old != body:
            with open(path, "w") as g:
                g.write(body)
        written.append(path)

    def lines_of(rel):
        return texts[rel].count("\n")

    test_support = support if root_rel.startswith("tests") else set()
    lone_files = []
    for salt, rels in layouts.items():
        for members in layout(rels, salt, a.batch, lines_of, a.lines):
            if test_support:
                # Test files define their helpers at file level under plain names
                # (`shot`, `clip`, `Fixture`): one that meets an earlier member's is
                # packed with the files taken out below.
                clashing = unity_rules.name_clashes(members, lambda r: texts[r])
                lone_files.extend(clashing)
                members = [m for m in members if m not in clashing]
            ordered, lone = unity_rules.order_batch(members, lambda r: texts[r], test_support)
            lone_files.extend(lone)
            if not ordered:
                continue
            if len(ordered) == 1:
                singles.append(os.path.join(a.root, ordered[0]))
                continue
            write_batch(salt, ordered)
    # The files taken out of their batch share batches of their own where nothing
    # they define or call meets another member's.
    for members in unity_rules.pack_lone(lone_files, lambda r: texts[r], test_support, a.batch, a.lines):
        if len(members) == 1:
            singles.append(os.path.join(a.root, members[0]))
            continue
        ordered, lone = unity_rules.order_batch(members, lambda r: texts[r], test_support)
        singles.extend(os.path.join(a.root, r) for r in lone)
        if len(ordered) == 1:
            singles.append(os.path.join(a.root, ordered[0]))
        elif ordered:
            write_batch("lone_", ordered)
    # Batches left over from an earlier layout.
    for name in os.listdir(a.out):
        path = os.path.join(a.out, name)
        if name.endswith(".cpp") and path not in written:
            os.remove(path)
    for path in written + sorted(singles):
        print(path)


if __name__ == "__main__":
    main()
