#!/usr/bin/env python3
"""Fails when a source built for a processor with fused multiply-adds may use them.

A loop built again for AVX-512 (or another target with FMA: x86-64-v3 and v4, "fma")
beside its plain copy must give the same results as that copy on every machine. GCC
fuses a product and a sum into one rounding wherever the target has the instruction,
unless told not to, so such a source is built with -ffp-contract=off. This reads the
build's compile_commands.json and fails for every source whose text (or a project
header it includes) asks for such a target and whose command lacks the flag.

  scripts/check-fused-rounding.py BUILD_DIR
"""
import json
import os
import re
import sys

root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
build = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(root, "build", "dev")
FUSING = re.compile(r'\btarget(?:_clones)?\s*\(([^)]*)\)')
FMA_TARGET = re.compile(r'avx512|x86-64-v[34]|\bfma\b')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def asks_for_fma(text):
    return any(FMA_TARGET.search(m.group(1)) for m in FUSING.finditer(text))


def project_header(name, beside):
    for base in (beside, os.path.join(root, "src"), os.path.join(root, "bench"), os.path.join(root, "tests")):
        path = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(path):
            return path
    return None


def fusing(path, seen):
    if path in seen:
        return False
    seen.add(path)
    text = read(path)
    if asks_for_fma(text):
        return True
    return any(fusing(h, seen) for h in
               (project_header(n, os.path.dirname(path)) for n in INCLUDE.findall(text)) if h)


commands_path = os.path.join(build, "compile_commands.json")
if not os.path.isfile(commands_path):
    print(f"no compile_commands.json under {build}")
    sys.exit(1)
failed = False
checked = 0
for entry in json.load(open(commands_path)):
    source = os.path.normpath(os.path.join(entry.get("directory", ""), entry["file"]))
    if not source.startswith(root + os.sep) or "/_deps/" in source or source.startswith(build):
        continue
    if not fusing(source, set()):
        continue
    checked += 1
    command = entry.get("command") or " ".join(entry.get("arguments", []))
    if "-ffp-contract=off" not in command.split():
        print(f"{os.path.relpath(source, root)}: built for a target with fused multiply-adds without "
              f"-ffp-contract=off, so its copies may round differently")
        failed = True
print(f"{checked} source(s) built for targets with fused multiply-adds")
sys.exit(1 if failed else 0)
