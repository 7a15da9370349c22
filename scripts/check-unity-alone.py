#!/usr/bin/env python3
"""Checks the unity batches a build wrote: in a batch, a helper that one test file
defines for itself also takes part in the overload resolution of the files after
it, so a file-local helper named like a function of the shared test support
(pulled in by `using namespace test`) could silently win over the support
function in a later file. This fails for every batch where a later member calls
such a helper's name, and for every member that defines a file-level name an
earlier member defines (scripts/unity-batches.py orders and splits batches so
that none does).

  scripts/check-unity-alone.py BUILD_DIR [SOURCE_ROOT]
"""
import glob
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import unity_rules  # noqa: E402

root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
build = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(root, "build", "dev")
if len(sys.argv) > 2:
    root = os.path.normpath(os.path.abspath(sys.argv[2]))
support = unity_rules.support_names(root)
batches = sorted(glob.glob(os.path.join(build, "tests", "*_unity", "*.cpp")))
if not batches:
    print(f"no unity batches of the test programs under {build}")
    sys.exit(0)

texts = {}


def text_of(path):
    if path not in texts:
        with open(path, errors="replace") as f:
            texts[path] = f.read()
    return texts[path]


failed = False
for batch in batches:
    here = os.path.dirname(batch)
    members = [os.path.normpath(os.path.join(here, m))
               for m in re.findall(r'^#include "(.*)"$', text_of(batch), re.M)]
    for bad in unity_rules.name_clashes(members, text_of):
        print(f"{os.path.relpath(batch, build)}: {os.path.relpath(bad, root)} defines a file-level "
              f"name an earlier member defines")
        failed = True
    for bad in unity_rules.conflicts(members, text_of, support):
        names = sorted(unity_rules.helpers_like_support(text_of(bad), support))
        print(f"{os.path.relpath(batch, build)}: {os.path.relpath(bad, root)} defines "
              f"{', '.join(names)} like the test support, and a later member calls it")
        failed = True
sys.exit(1 if failed else 0)
