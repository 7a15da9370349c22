#!/usr/bin/env python3
"""Moves the source rooms of the tree to the folders map.txt names, and fixes every
reference to a moved file. A one-time move, kept here until it is made: the
commit that makes it removes this folder.

Run at the root of a checkout (a clean work tree):

    python3 scripts/rooms/move.py            # move, rewrite, patch
    python3 scripts/rooms/move.py --plan     # print what would move, change nothing

What it does, in order:
  1. Reads map.txt (beside this script). `room <glob>` lines name the old rooms:
     every tracked file of src/ and tests/ that such a glob matches must be placed
     by a rule, or the script stops before changing anything and names the file.
     Rule lines are `<glob> <folder>`: the first rule whose glob matches a file's
     path (relative to src/ or tests/) decides; `<folder>` `=` keeps the file where
     it is. A glob ending in `/**` keeps the path below its folder. A glob starting
     with `src:` or `tests:` applies to that tree only.
  2. `git mv`s every placed file.
  3. Rewrites, in every tracked text file: quoted includes that were relative to
     the including file's folder and no longer are, and every path of a moved
     file (`Core/Models/Clip.h`, `src/Panels/PanelApply.cpp`,
     `${CMAKE_CURRENT_SOURCE_DIR}/Core/Engine/...`, and Python's
     `"Core", "Models", "Clip.h"` component lists).
  4. Applies the hand edits in patches.py (beside this script): text replacements
     and whole files copied from files/ (the READMEs). Each is a no-op once done.
A second run finds nothing to move and changes nothing.
"""

import fnmatch
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TREES = ("src", "tests")
TEXT_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".txt", ".cmake", ".py", ".sh", ".md", ".qrc", ".json",
                 ".in", ".yml", ".yaml", ".supp", ".dict", "")
INCLUDE = re.compile(r'^(\s*#\s*include\s*")([^"]+)(")', re.M)
PATH_CHARS = "A-Za-z0-9_.+-"
PATH_TOKEN = re.compile(r"(?:(?<=\}/)|(?<![" + PATH_CHARS + r"/]))((?:[" + PATH_CHARS + r"]+/)+[" + PATH_CHARS + r"]+)")
PY_COMPONENTS = re.compile(r'"[\w.+-]+"(?:\s*,\s*"[\w.+-]+")+')


def git(*args, capture=True):
    result = subprocess.run(["git", *args], check=True, text=True,
                            stdout=subprocess.PIPE if capture else None)
    return result.stdout if capture else ""


def tracked():
    # This folder holds the old paths on purpose (the map, the patches): never rewritten.
    own = os.path.relpath(os.path.dirname(os.path.abspath(__file__)), os.getcwd()).replace(os.sep, "/") + "/"
    return [p for p in git("ls-files", "-z").split("\0") if p and not p.startswith(own)]


def read_map(path):
    rooms, rules = [], []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            if words[0] == "room" and len(words) == 2:
                rooms.append(words[1])
            elif len(words) == 2:
                rules.append((words[0], words[1], number))
            else:
                sys.exit(f"move: {path}:{number}: cannot read '{line}'")
    return rooms, rules


def glob_match(rel, glob):
    """fnmatch where `*` stays within one folder and a trailing `/**` takes any depth."""
    if glob.endswith("/**"):
        return rel.startswith(glob[:-3] + "/")
    a, b = rel.split("/"), glob.split("/")
    return len(a) == len(b) and all(fnmatch.fnmatchcase(x, y) for x, y in zip(a, b))


def split_tree(path):
    tree, _, rel = path.partition("/")
    return tree, rel


def placement(tree, rel, rules):
    for glob, folder, number in rules:
        scope = None
        if ":" in glob:
            scope, glob = glob.split(":", 1)
        if scope and scope != tree:
            continue
        if not glob_match(rel, glob):
            continue
        if folder == "=":
            return rel, number
        if glob.endswith("/**"):
            return folder + "/" + rel[len(glob) - 2:], number
        return folder + "/" + rel.rsplit("/", 1)[-1], number
    return None, None


def plan(files, rooms, rules):
    moves, unplaced = {}, []
    for path in files:
        tree, rel = split_tree(path)
        if tree not in TREES or not any(glob_match(rel, r) for r in rooms):
            continue
        new, _ = placement(tree, rel, rules)
        if new is None:
            unplaced.append(path)
        elif new != rel:
            moves[path] = f"{tree}/{new}"
    return moves, unplaced


def stale_paths(files, all_files, rules):
    """old path -> present path, for the files the rules already moved."""
    found = {}
    for path in files:
        tree, rel = split_tree(path)
        if tree not in TREES:
            continue
        folder, name = rel.rsplit("/", 1) if "/" in rel else ("", rel)
        for glob, dest, _ in rules:
            if ":" in glob:
                scope, glob = glob.split(":", 1)
                if scope != tree:
                    continue
            if dest == "=":
                continue
            if glob.endswith("/**"):
                if not rel.startswith(dest + "/"):
                    continue
                old = glob[:-3] + "/" + rel[len(dest) + 1:]
            elif folder == dest:
                old = glob.rsplit("/", 1)[0] + "/" + name
            else:
                continue
            if any(c in old for c in "*?[") or f"{tree}/{old}" in all_files:
                continue
            if placement(tree, old, rules)[0] == rel:
                found[f"{tree}/{old}"] = path
                break
    return found


def is_text(path):
    base = os.path.basename(path)
    if not (base.endswith(TEXT_SUFFIXES) or "." not in base or base in ("CMakeLists.txt", "Makefile")):
        return False
    try:
        with open(path, "rb") as f:
            return b"\0" not in f.read(8192)
    except OSError:
        return False


def rewrite_text(path, text, moves, rel_maps, all_files):
    """The file's text with every reference to a moved file brought up to date.
    `path` is the file's old path; includes are resolved against the old tree."""
    new_path = moves.get(path, path)
    folder, new_folder = os.path.dirname(path), os.path.dirname(new_path)
    tree = split_tree(path)[0]

    def include(m):
        target = m.group(2)
        local = os.path.normpath(os.path.join(folder, target)) if folder else target
        if local in all_files and (local in moves or path in moves):
            new_target = moves.get(local, local)
            if os.path.normpath(os.path.join(new_folder, target)) == new_target:
                return m.group(0)
            ttree, trel = split_tree(new_target)
            return m.group(1) + (trel if ttree in TREES else os.path.relpath(new_target, new_folder)) + m.group(3)
        return m.group(0)

    text = INCLUDE.sub(include, text)

    def lookup(token):
        for prefix, order in (("src/", ("src",)), ("tests/", ("tests",))):
            if token.startswith(prefix):
                hit = rel_maps[order[0]].get(token[len(prefix):])
                return prefix + hit if hit else None
        order = ("tests", "src") if tree == "tests" else ("src", "tests")
        for t in order:
            hit = rel_maps[t].get(token)
            if hit:
                return hit
        return None

    def token(m):
        whole = m.group(1)
        if whole.startswith(("../", "./")):
            # a path relative to the file's own folder (a .qrc entry, a script's list)
            target = os.path.normpath(os.path.join(folder, whole))
            if target in all_files and (target in moves or path in moves):
                return os.path.relpath(moves.get(target, target), new_folder or ".")
            return whole
        hit = lookup(whole)
        if hit is None:
            # a path inside a longer one: ../src/Panels/X.h, /abs/tests/Panels/Y.cpp
            for marker in ("/src/", "/tests/"):
                at = whole.rfind(marker)
                if at >= 0:
                    tail = lookup(whole[at + 1:])
                    if tail:
                        return whole[:at + 1] + tail
            return whole
        return hit

    text = PATH_TOKEN.sub(token, text)

    if path.endswith(".py"):
        def components(m):
            parts = re.findall(r'"([\w.+-]+)"', m.group(0))
            hit = lookup("/".join(parts))
            if hit is None or hit == "/".join(parts):
                return m.group(0)
            return ", ".join(f'"{p}"' for p in hit.split("/"))
        text = PY_COMPONENTS.sub(components, text)
    return text


def main(argv):
    root = os.getcwd()
    if not all(os.path.isdir(os.path.join(root, t)) for t in TREES):
        sys.exit("move: run this at the root of the source tree (src/ and tests/ not found)")
    mode = argv[1] if len(argv) > 1 else ""
    rooms, rules = read_map(os.path.join(HERE, "map.txt"))
    files = tracked()
    all_files = set(files)
    moves, unplaced = plan(files, rooms, rules)
    if unplaced:
        print("move: these files of the old rooms have no rule in map.txt; add one and run again:",
              file=sys.stderr)
        for p in unplaced:
            print("  " + p, file=sys.stderr)
        return 1
    clashes = sorted(new for new in moves.values() if new in all_files and new not in moves)
    targets = {}
    for old, new in moves.items():
        targets.setdefault(new, []).append(old)
    clashes += sorted(n for n, olds in targets.items() if len(olds) > 1)
    if clashes:
        print("move: these destinations are taken:", *clashes, sep="\n  ", file=sys.stderr)
        return 1
    if mode == "--plan":
        for old in sorted(moves):
            print(f"{old} -> {moves[old]}")
        print(f"{len(moves)} file(s) to move", file=sys.stderr)
        return 0

    rel_maps = {t: {} for t in TREES}
    for old, new in moves.items():
        tree, rel = split_tree(old)
        rel_maps[tree][rel] = split_tree(new)[1]
    # Paths of files an earlier run moved, still named by a file merged since: an old
    # path that no longer exists whose rule places it where its file now is.
    stale = stale_paths(files, all_files, rules)
    for old, new in stale.items():
        tree, rel = split_tree(old)
        rel_maps[tree].setdefault(rel, split_tree(new)[1])

    # Rewrite first (reading the old layout), then move.
    changed = 0
    touched_paths = set(moves)
    if moves or stale:
        for path in files:
            if not os.path.isfile(path) or not is_text(path):
                continue
            with open(path, encoding="utf-8", errors="surrogateescape", newline="") as f:
                text = f.read()
            new_text = rewrite_text(path, text, moves, rel_maps, all_files)
            if new_text != text:
                with open(path, "w", encoding="utf-8", errors="surrogateescape", newline="") as f:
                    f.write(new_text)
                changed += 1
                touched_paths.add(path)
        for old in sorted(moves):
            new = moves[old]
            os.makedirs(os.path.dirname(new), exist_ok=True)
            git("mv", old, new)
        for old in sorted(moves):
            d = os.path.dirname(old)
            while d and os.path.isdir(d) and not os.listdir(d):
                os.rmdir(d)
                d = os.path.dirname(d)
    sys.path.insert(0, HERE)
    import patches
    patched = patches.apply(root, HERE)
    # The house format sorts includes: bring every touched C++ file to it, as the
    # format check will ask (the pinned clang-format, as scripts/format-check.sh runs it).
    touched = sorted({moves.get(p, p) for p in touched_paths} | set(patched))
    cpp = [p for p in touched if p.endswith((".h", ".cpp")) and os.path.isfile(p)]
    clang_format = os.environ.get("CLANG_FORMAT", "clang-format")
    from concurrent.futures import ThreadPoolExecutor
    with ThreadPoolExecutor(max_workers=4) as pool:
        list(pool.map(lambda batch: subprocess.run([clang_format, "-i", *batch], check=True),
                      [cpp[i:i + 100] for i in range(0, len(cpp), 100)]))
    print(f"moved {len(moves)} file(s), rewrote {changed}, patched {len(patched)}, formatted {len(cpp)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
