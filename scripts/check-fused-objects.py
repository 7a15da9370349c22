#!/usr/bin/env python3
"""Fails when any function of the built libraries holds a fused multiply-add.

A loop built again for a processor with fused multiply-adds (a `target_clones` or
`target` copy, for whatever architecture it names) must give the samples of its
plain copy, and a product and a sum fused into one rounding do not. Which spellings
of a target bring the instruction is the compiler's business, so this reads what it
made: every function of each library disassembled, and every vfmadd, vfmsub,
vfnmadd or vfnmsub named with the function and object that hold it.

  scripts/check-fused-objects.py BUILD_DIR [ARCHIVE_OR_OBJECT...]

Without archives it reads the project's libraries in BUILD_DIR/src. Prints
`PASS fused-objects` or one `FAIL` line a function; exits 1 on any.
"""
import glob
import os
import re
import subprocess
import sys

FUSED = re.compile(r"\bv?f(?:n)?m(?:add|sub|addsub|subadd)(?:132|213|231)?[sp][sd]\b")
FUNCTION = re.compile(r"^[0-9a-f]+ <(.+)>:$")
MEMBER = re.compile(r"^In archive .*:$|^(\S+\.o):\s+file format")


def fused_functions(path):
    """(object, function, instruction) for each function of `path` that fuses."""
    found, seen = [], set()
    member = os.path.basename(path)
    function = None
    proc = subprocess.Popen(["objdump", "-d", "-C", "--no-show-raw-insn", path],
                            stdout=subprocess.PIPE, text=True, errors="replace")
    for line in proc.stdout:
        line = line.rstrip("\n")
        m = MEMBER.match(line)
        if m:
            member = m.group(1) or member
            continue
        m = FUNCTION.match(line)
        if m:
            function = m.group(1)
            continue
        if "\t" not in line or function is None:
            continue
        words = line.split("\t")[-1].split()
        if words and FUSED.fullmatch(words[0]) and (member, function) not in seen:
            seen.add((member, function))
            found.append((member, function, words[0]))
    if proc.wait() != 0:
        raise SystemExit(f"FAIL fused-objects: objdump could not read {path}")
    return found


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.abspath(argv[1])
    paths = argv[2:] or sorted(glob.glob(os.path.join(build, "src", "liboryn_*.a")))
    if not paths:
        print(f"FAIL fused-objects: no library in {build}/src: build first")
        return 1
    failures = [f for path in paths for f in fused_functions(path)]
    for member, function, instruction in failures:
        print(f"FAIL fused-objects: {member}: {function} holds {instruction}: a fused multiply-add rounds "
              "once where the plain copy rounds twice, so machines would give different samples; "
              "build its file with -ffp-contract=off")
    if failures:
        return 1
    print(f"PASS fused-objects ({len(paths)} libraries)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
