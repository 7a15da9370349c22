#!/usr/bin/env python3
"""Compiles each changed source file and header on its own, without the precompiled
header and outside its unity batch, so a file that uses what it does not include
fails here rather than on the next machine that builds it another way.

  check-without-pch.py BUILD_DIR [--base REV] [--part K/N] [FILE...]

The files are those named, or else every .cpp and .h under src/, tests/ and bench/
that differs from REV (default: the commit named in .ci/no-pch-base, up to which
every changed file was last checked so; the working tree's uncommitted changes
count too). Each is checked
with the flags of the target that builds it (read from the build's
compile_commands.json, a unity batch standing for its members), less the
precompiled header, and with -fsyntax-only. A header is checked as a file of one
include line, with the flags of a source file of its own folder. Prints
`PASS without-pch` or one `FAIL <file>: …` line a file with its first errors;
exits 1 on any failure. With --part K/N it checks the K-th of N shares of the
files (dealt out in turn), so that N tests share the work over the cores a test run
has and none of them grows long as the changed files add up.
"""
import argparse
import functools
import json
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
CHECKED = (".cpp", ".h")
FOLDERS = ("src/", "tests/", "bench/")


def members(entry):
    """The source files a compile_commands entry builds: a unity batch's members, or
    the file itself."""
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if "_unity" not in path:
        return [path]
    try:
        text = open(path, encoding="utf-8").read()
    except OSError:
        return [path]
    base = os.path.dirname(path)
    return [os.path.normpath(os.path.join(base, rel)) for rel in INCLUDE.findall(text)]


def without_pch(words):
    """A compile line's words without the output, the input and the precompiled header."""
    out, skip = [], False
    for i, word in enumerate(words):
        if skip:
            skip = False
            continue
        if word in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if word == "-include" and i + 1 < len(words) and "cmake_pch" in words[i + 1]:
            skip = True
            continue
        if word in ("-Winvalid-pch", "-MD", "-MMD") or word.startswith("-include"):
            continue
        out.append(word)
    return out


def flags_by_source(build_dir):
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    flags = {}
    for entry in entries:
        words = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
        for source in members(entry):
            flags.setdefault(source, (entry["directory"], without_pch(words)))
    return flags


def changed_files(base):
    def git(*args):
        return subprocess.run(["git", "-C", ROOT, *args], capture_output=True, text=True, check=True).stdout.split()
    names = set(git("diff", "--name-only", "--diff-filter=ACMR", base))
    names |= set(git("ls-files", "--others", "--exclude-standard"))
    return sorted(n for n in names if n.endswith(CHECKED) and n.startswith(FOLDERS))


@functools.lru_cache(maxsize=None)
def source_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def includers(header, flags):
    """The built source files that include `header` by a path it ends with."""
    parts = header.replace(os.sep, "/").split("/")
    names = {"/".join(parts[i:]) for i in range(len(parts) - 1, max(len(parts) - 6, 0) - 1, -1)}
    found = []
    for source in sorted(flags):
        text = source_text(source)
        if parts[-1] in text and any(rel in names or os.path.normpath(os.path.join(os.path.dirname(source), rel)) == header
                                     for rel in INCLUDE.findall(text)):
            found.append(source)
    return found


def flags_for_header(header, flags):
    """The flags of a source file that includes the header (one of its own folder
    first), else of a source file in its folder or the nearest folder above."""
    users = includers(header, flags)
    if users:
        users.sort(key=lambda s: os.path.dirname(s) != os.path.dirname(header))
        return flags[users[0]]
    by_folder = {}
    for source in sorted(flags):
        if source.endswith(".cpp"):
            by_folder.setdefault(os.path.dirname(source), source)
    folder = os.path.dirname(header)
    while True:
        if folder in by_folder:
            return flags[by_folder[folder]]
        if os.path.dirname(folder) == folder:
            return None
        folder = os.path.dirname(folder)


def check(path, flags):
    """None when the file compiles on its own, else the first lines of the errors."""
    if path.endswith(".h"):
        found = flags_for_header(path, flags)
        text = f'#include "{path}"\n'
    else:
        found = flags.get(path)
        text = None
    if found is None:
        return None  # no target of this build is near it
    directory, words = found
    if text is None:
        command = [*words, "-fsyntax-only", path]
    else:
        command = [*words, "-fsyntax-only", "-x", "c++", "-"]
    done = subprocess.run(command, cwd=directory, input=text, capture_output=True, text=True)
    if done.returncode == 0:
        return None
    errors = [line for line in done.stderr.splitlines() if "error" in line]
    return "; ".join((errors or done.stderr.splitlines() or ["compiler failed"])[:3])


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--base")
    parser.add_argument("--part", default="1/1")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args(argv[1:])
    if args.files:
        files = [os.path.abspath(f) for f in args.files]
    else:
        base = args.base
        if base is None:
            with open(os.path.join(ROOT, ".ci", "no-pch-base"), encoding="utf-8") as f:
                base = f.read().split()[0]
        files = [os.path.join(ROOT, n) for n in changed_files(base)]
    try:
        k, n = (int(v) for v in args.part.split("/"))
    except ValueError:
        k = n = 0
    if not 1 <= k <= n:
        print(f"FAIL without-pch: --part takes K/N with 1 <= K <= N, not {args.part}")
        return 2
    files = files[k - 1::n]
    flags = flags_by_source(os.path.abspath(args.build_dir))
    failed = unbuilt = 0
    for path in files:
        if not os.path.exists(path):
            continue
        if not path.endswith(".h") and path not in flags:
            unbuilt += 1  # built by no target of this build (a fuzzer, another preset's file)
            continue
        problem = check(path, flags)
        if problem:
            failed += 1
            print(f"FAIL {os.path.relpath(path, ROOT)}: does not compile without the precompiled header "
                  f"(include what it uses): {problem}")
    if failed:
        return 1
    part = f", part {k} of {n}" if n > 1 else ""
    print(f"PASS without-pch ({len(files) - unbuilt} files compiled on their own, {unbuilt} built by no target "
          f"here{part})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
