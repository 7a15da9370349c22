"""A rule's list of files still allowed to break it, which may only shrink.

A check that lands before the tree obeys it keeps the files not yet converted in a
list; it fails on a new file that breaks the rule, and on a listed file that no
longer needs its row (or is gone), so the list can only get shorter."""
import os
import sys

from source_text import source_files


def read_list(path):
    """The list's file paths, without '#' comments and blank lines."""
    listed = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            entry = line.split("#", 1)[0].strip()
            if entry:
                listed.append(entry)
    return listed


def violations(roots, listed, exempt, first_break, message, no_longer):
    """Every file under `roots` that breaks the rule and is not listed, then every
    listed row no longer needed. `first_break(text)` gives the line number of a
    file's first break (None when it keeps the rule); `message` follows
    'root/file:line: '; `no_longer` ends 'to-convert list: file …'."""
    found = []
    still = set()
    seen = set()
    for root in roots:
        for rel, path in source_files(root):
            seen.add(rel)
            if rel.startswith(exempt):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            line = first_break(text)
            if line is None:
                continue
            if rel in listed:
                still.add(rel)
                continue
            found.append(f"{root}/{rel}:{line}: {message}")
    for rel in sorted(set(listed) - still):
        why = "is gone" if rel not in seen else no_longer
        found.append(f"to-convert list: {rel} {why}; remove it from the list")
    return found


def main(argv, name, default_list, check, failed, passed):
    """The command line: `name [--to-convert FILE] [root ...]` (default root: src).
    `check(roots, listed)` returns the violations; `failed(n)` and `passed(listed)`
    give the closing line."""
    args = argv[1:]
    list_path = default_list
    if args[:1] == ["--to-convert"]:
        if len(args) < 2:
            print(f"{name}: --to-convert needs a file", file=sys.stderr)
            return 2
        list_path = args[1]
        args = args[2:]
    roots = args or ["src"]
    missing = [r for r in roots if not os.path.isdir(r)]
    if missing or not os.path.isfile(list_path):
        print(f"{name}: no such folder or list: " + ", ".join(missing or [list_path]), file=sys.stderr)
        return 2
    listed = read_list(list_path)
    found = check(roots, listed)
    for v in found:
        print(v)
    if found:
        print(failed(len(found)))
        return 1
    print(passed(listed))
    return 0
