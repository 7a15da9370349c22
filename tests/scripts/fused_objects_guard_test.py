#!/usr/bin/env python3
"""Plants loops whose machine copies fuse multiply-adds, spelt as the text check does
not know them, and sees the object check catch each one in the compiled code, also
in a build made at a level where GCC fuses nothing (the CI's -O1): there it
compiles the clone again with each preset's flags."""

import json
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


PRESETS = """{
  "version": 6,
  "configurePresets": [
    {"name": "base", "hidden": true, "cacheVariables": {"CMAKE_EXPORT_COMPILE_COMMANDS": "ON"}},
    {"name": "dev", "inherits": "base", "cacheVariables": {"CMAKE_BUILD_TYPE": "RelWithDebInfo"}},
    {"name": "ci", "inherits": "base",
     "cacheVariables": {"CMAKE_BUILD_TYPE": "RelWithDebInfo", "CMAKE_CXX_FLAGS_RELWITHDEBINFO": "-O1 -g0 -DNDEBUG"}},
    {"name": "sanitize", "inherits": "base",
     "cacheVariables": {"CMAKE_BUILD_TYPE": "Debug", "CMAKE_CXX_FLAGS_DEBUG": "-O1 -g1",
                        "CMAKE_CXX_FLAGS": "-fno-omit-frame-pointer"}}
  ]
}
"""


def planted_in_a_build():
    """A build made with the CI's -O1, where GCC fuses nothing: its library passes,
    and the check still finds the clone that fuses under the dev preset's flags,
    unless its command turns contraction off."""
    failures = []
    clone = '__attribute__((target_clones("arch=haswell","default")))\n' + LOOP
    for name, own_flags, expected in [("built at -O1 as the CI builds", [], 1),
                                      ("built at -O1 without contraction", ["-ffp-contract=off"], 0)]:
        with tempfile.TemporaryDirectory() as root:
            build = os.path.join(root, "build", "ci")
            os.makedirs(os.path.join(build, "src"))
            os.makedirs(os.path.join(root, "src"))
            source = os.path.join(root, "src", "Loop.cpp")
            with open(source, "w") as f:
                f.write(clone)
            with open(os.path.join(root, "CMakePresets.json"), "w") as f:
                f.write(PRESETS)
            with open(os.path.join(build, "CMakeCache.txt"), "w") as f:
                f.write(f"CMAKE_HOME_DIRECTORY:INTERNAL={root}\nCMAKE_BUILD_TYPE:STRING=RelWithDebInfo\n"
                        "CMAKE_CXX_FLAGS:STRING=\nCMAKE_CXX_FLAGS_RELWITHDEBINFO:STRING=-O1 -g0 -DNDEBUG\n")
            obj = os.path.join(build, "src", "Loop.cpp.o")
            command = ["c++", "-O1", "-g0", "-DNDEBUG", "-Wall", "-Werror", *own_flags, "-o", obj, "-c", source]
            with open(os.path.join(build, "compile_commands.json"), "w") as f:
                json.dump([{"directory": build, "command": " ".join(command), "file": source}], f)
            subprocess.run(command, check=True)
            subprocess.run(["ar", "rcs", os.path.join(build, "src", "liboryn_loop.a"), obj], check=True)
            alone = run_script(check_path("check-fused-objects.py"), build, obj)
            if alone.returncode != 0:
                failures.append(f"{name}: the -O1 object alone already fuses, so this case shows nothing: "
                                f"{alone.stdout.strip()}")
            done = run_script(check_path("check-fused-objects.py"), build)
            if done.returncode != expected or (expected and "Loop.cpp [dev]" not in done.stdout):
                failures.append(f"{name}: exit {done.returncode}: {done.stdout.strip()}")
            # Shared out over two parts, the library and the dev compile each land in
            # exactly one part, and the finding with them.
            parts = [run_script(check_path("check-fused-objects.py"), build, "--part", f"{k}/2") for k in (1, 2)]
            found = [p for p in parts if "Loop.cpp [dev]" in p.stdout]
            if len(found) != expected or sum(p.returncode != 0 for p in parts) != expected:
                failures.append(f"{name}, in two parts: " + " | ".join(p.stdout.strip() for p in parts))
            # The sanitizer preset's -O1 fuses nothing, so only the dev preset's flags
            # are compiled again.
            if not expected and "1 target-copy compiles" not in done.stdout:
                failures.append(f"{name}: compiled again where GCC fuses nothing: {done.stdout.strip()}")
    return failures


def parallel_runs(runs=20):
    """Twenty runs of the check at once over one build, each compiling three clones
    that share one precompiled header on three threads: every copy of the header is
    the run's and thread's own until it is renamed into place, so no run finds
    another's copy gone from under it."""
    import concurrent.futures
    with tempfile.TemporaryDirectory() as root:
        build = os.path.join(root, "build", "ci")
        os.makedirs(os.path.join(build, "src"))
        os.makedirs(os.path.join(root, "src"))
        header = os.path.join(build, "pch.h")
        with open(header, "w") as f:
            f.write("#pragma once\ninline int shared_by_every_clone() { return 1; }\n")
        # The check reads the header's text wherever its precompiled form exists.
        open(header + ".gch", "w").close()
        with open(os.path.join(root, "CMakePresets.json"), "w") as f:
            f.write(PRESETS)
        with open(os.path.join(build, "CMakeCache.txt"), "w") as f:
            f.write(f"CMAKE_HOME_DIRECTORY:INTERNAL={root}\nCMAKE_BUILD_TYPE:STRING=RelWithDebInfo\n"
                    "CMAKE_CXX_FLAGS:STRING=\nCMAKE_CXX_FLAGS_RELWITHDEBINFO:STRING=-O1 -g0 -DNDEBUG\n")
        entries, objects = [], []
        for k in range(3):
            source = os.path.join(root, "src", f"Loop{k}.cpp")
            with open(source, "w") as f:
                f.write('__attribute__((target_clones("arch=haswell","default")))\n'
                        + LOOP.replace("axpy", f"axpy{k}"))
            obj = os.path.join(build, "src", f"Loop{k}.cpp.o")
            command = ["c++", "-O1", "-g0", "-DNDEBUG", "-ffp-contract=off", "-include", header, "-o", obj, "-c",
                       source]
            subprocess.run(command, check=True)
            entries.append({"directory": build, "command": " ".join(command), "file": source})
            objects.append(obj)
        with open(os.path.join(build, "compile_commands.json"), "w") as f:
            json.dump(entries, f)
        subprocess.run(["ar", "rcs", os.path.join(build, "src", "liboryn_loops.a"), *objects], check=True)
        env = dict(os.environ, ORYN_CHECK_JOBS="3")
        check = check_path("check-fused-objects.py")

        def one(_):
            return subprocess.run([sys.executable, check, build], capture_output=True, text=True, env=env)

        with concurrent.futures.ThreadPoolExecutor(runs) as pool:
            done = list(pool.map(one, range(runs)))
        failures = [f"parallel run {i}: exit {d.returncode}: {(d.stdout + d.stderr).strip()[-400:]}"
                    for i, d in enumerate(done)
                    if d.returncode != 0 or "3 target-copy compiles" not in d.stdout or "Traceback" in d.stderr]
        leftovers = [n for n in os.listdir(os.path.join(build, "fused-objects")) if not n.startswith("pch-") or ".h." in n]
        if leftovers:
            failures.append(f"parallel runs left partial copies or objects behind: {leftovers}")
        return failures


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
    failures += planted_in_a_build()
    failures += parallel_runs()
    for failure in failures:
        print("FAIL", failure)
    if failures:
        return 1
    print("PASS fused objects")
    return 0


if __name__ == "__main__":
    sys.exit(main())
