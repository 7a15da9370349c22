#!/usr/bin/env python3
"""Fails when a source file includes a header of a folder above its own.

The folders of src/ depend in one direction only. From the bottom:

  0  Platform/Foundation
  1  Platform/<other>          Media, Net, Security: peers
  2  Core/Models               with its families (Timeline, Project, Media,
                               Effects, Color, ...): one folder here
  3  Core/Engine               with its rooms (Timeline, Project, Captions,
                               Playback, Picture, ...): one folder here
  4  Core services             Core/Learning, then Core/Activity, Core/CreatorStyle,
                               Core/Input, Core/Services, Core/Style and the files
                               directly in Core/ as peers (a creator style profile
                               is built from learning thresholds)
  5  Core/Store
  6  features                  Actions, AI, Creator, Export, Media, Milestones,
                               TimelineCanvas, Tools and any other top-level
                               folder not named here: peers
  7  views                     Theme, then Views/Components, then the other Views/
                               folders and every feature's UI/ folder as peers
  8  App                       App/ with its sub-folders, and main.cpp

A file may include headers of its own folder and of any folder on a lower rank.
Folders of one rank are peers and may not include each other: what two of them
share moves down to a lower folder. src/README.md says what each folder holds.

With --cycles it looks one level finer, at every directory (a `detail` folder
counts as part of its parent, whose private implementation it holds), and lists
the groups of directories that include each other round in a circle, with the
includes that close each circle: inside one ranked folder these are allowed by
the order above but still make a change in one directory rebuild and retest the
others.

Usage: check-folder-order.py [--cycles] [source-root]   (default: src)
Exit status 0 when every include goes down or stays within its folder (with
--cycles: when no directories form a cycle), 1 otherwise.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")

CORE_SERVICES = {"Activity", "CreatorStyle", "Input", "Services", "Style"}
# Folders outside the order: precompiled headers include only external headers.
IGNORED = {"pch"}


def folder_of(rel):
    """(name, rank) of the folder a path relative to the source root lives in.
    The rank is a tuple; folders with equal ranks are peers."""
    parts = rel.split("/")
    dirs = parts[:-1]
    if not dirs:
        return ("App", (8,))  # main.cpp and other files at the root
    top = dirs[0]
    if top in IGNORED:
        return None
    if top == "App":
        return ("App", (8,))
    if "UI" in dirs:
        return ("/".join(dirs[:dirs.index("UI") + 1]), (7, 2))
    if top == "Theme":
        return ("Theme", (7, 0))
    if top == "Views":
        sub = dirs[1] if len(dirs) > 1 else ""
        if sub == "Components":
            return ("Views/Components", (7, 1))
        return ("Views/" + sub if sub else "Views", (7, 2))
    if top == "Platform":
        sub = dirs[1] if len(dirs) > 1 else ""
        if sub == "Foundation":
            return ("Platform/Foundation", (0,))
        return ("Platform/" + sub if sub else "Platform", (1,))
    if top == "Core":
        sub = dirs[1] if len(dirs) > 1 else ""
        if sub == "Models":
            return ("Core/Models", (2,))
        if sub == "Engine":
            return ("Core/Engine", (3,))
        if sub == "Learning":
            return ("Core/Learning", (4, 0))
        if sub in CORE_SERVICES or sub == "":
            return ("Core/" + sub if sub else "Core", (4, 1))
        if sub == "Store":
            return ("Core/Store", (5,))
        return ("Core/" + sub, (4, 1))
    return (top, (6,))


def included_file(root, rel, m):
    """The project file an include line names, relative to the source root, or None
    for a system or library header. A quoted include is looked for beside the
    including file first, as the compiler does, so `../../Views/…` is read as the
    folder it reaches."""
    quote, name = m.group(1), m.group(2)
    if quote == '"':
        beside = os.path.normpath(os.path.join(root, os.path.dirname(rel), name))
        if os.path.isfile(beside):
            inside = os.path.relpath(beside, root).replace(os.sep, "/")
            return None if inside.startswith("../") else inside
    return name if os.path.isfile(os.path.join(root, name)) else None


def allowed(source, target):
    return source[0] == target[0] or target[1] < source[1]


def violations(root):
    found = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            source = folder_of(rel)
            if source is None:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    included = included_file(root, rel, m)
                    if included is None:
                        continue  # a system or library header
                    target = folder_of(included)
                    if target is None or allowed(source, target):
                        continue
                    kind = "a peer folder" if target[1] == source[1] else "a higher folder"
                    found.append(f"{rel}:{number}: {source[0]} includes {included} from {kind} ({target[0]})")
    return found


def directory_of(rel):
    parts = rel.split("/")[:-1]
    while parts and parts[-1] == "detail":
        parts.pop()
    return "/".join(parts) if parts else "."


def directory_cycles(root):
    """Groups of directories that include each other in a circle, each with the
    includes between its members."""
    edges = {}
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            if folder_of(rel) is None:
                continue
            source = directory_of(rel)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    included = included_file(root, rel, m) if m else None
                    if included is None:
                        continue
                    target = directory_of(included)
                    if target != source:
                        edges.setdefault(source, {}).setdefault(target, []).append(f"{rel}:{number} -> {included}")
    # Tarjan's strongly connected components, iteratively.
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = [0]
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, {}))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, {})))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    group.sort()
                    links = [link for a in group for b in group for link in edges.get(a, {}).get(b, [])]
                    groups.append((group, links))
    return sorted(groups)


def main_cycles(root):
    groups = directory_cycles(root)
    for group, links in groups:
        print("cycle: " + " <-> ".join(group))
        for link in links:
            print("    " + link)
    if groups:
        print(f"{len(groups)} cycle(s) between directories; move what the members share into one of them "
              "or a lower directory.")
        return 1
    print("no directory cycles")
    return 0


def main(argv):
    args = list(argv[1:])
    cycles = "--cycles" in args
    if cycles:
        args.remove("--cycles")
    root = args[0] if args else "src"
    if cycles:
        if not os.path.isdir(root):
            print(f"check-folder-order: no such folder: {root}", file=sys.stderr)
            return 2
        return main_cycles(root)
    if not os.path.isdir(root):
        print(f"check-folder-order: no such folder: {root}", file=sys.stderr)
        return 2
    found = violations(root)
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} include(s) against the folder order; move the shared type down "
              "to a lower folder (see the order at the top of scripts/check-folder-order.py).")
        return 1
    print("folder order holds")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
