#!/usr/bin/env python3
"""Plants loops whose machine copies fuse multiply-adds, spelt as the text check does
not know them, and sees the object check catch each one in the compiled code."""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from guard_harness import check_path, run_script  # noqa: E402

LOOP = "void axpy(float* y, const float* x, float a, int n) { for (int i = 0; i < n; ++i) y[i] = a * x[i] + y[i]; }\n"
CASES = [
    ("a haswell clone", '__attribute__((target_clones("arch=haswell","default")))\n' + LOOP, [], 1),
    ("a znver clone", '__attribute__((target_clones("arch=znver3","default")))\n' + LOOP, [], 1),
    ("a target of avx2 and fma", '__attribute__((target("avx2,fma")))\n' + LOOP, [], 1),
    ("a haswell clone built without contraction", '__attribute__((target_clones("arch=haswell","default")))\n' + LOOP,
     ["-ffp-contract=off"], 0),
    ("a plain loop", LOOP, [], 0),
]


def main():
    check = check_path("check-fused-objects.py")
    failures = []
    for name, text, flags, expected in CASES:
        with tempfile.TemporaryDirectory() as root:
            source, obj = os.path.join(root, "loop.cpp"), os.path.join(root, "loop.o")
            with open(source, "w") as f:
                f.write(text)
            subprocess.run(["c++", "-O2", *flags, "-c", source, "-o", obj], check=True)
            done = run_script(check, root, obj)
            if done.returncode != expected:
                failures.append(f"{name}: exit {done.returncode}: {done.stdout.strip()}")
    for failure in failures:
        print("FAIL", failure)
    if failures:
        return 1
    print("PASS fused objects")
    return 0


if __name__ == "__main__":
    sys.exit(main())
