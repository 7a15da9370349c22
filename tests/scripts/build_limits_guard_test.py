#!/usr/bin/env python3
"""Plants the faults the build-limit checks exist for and sees each one caught: a
file that compiles only because the precompiled header brings what it uses, and a
compile whose memory is over the limit."""

import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from guard_harness import check_path, run_script, write_tree  # noqa: E402

PCH = "#include <vector>\n#include <string>\n"
USES_VECTOR = "int f() { std::vector<int> v{1, 2}; return int(v.size()); }\n"
HEADER_USES_STRING = "#pragma once\ninline std::string name() { return \"x\"; }\n"


def planted_build(root, sources):
    """A build folder whose compile_commands.json builds `sources` in one unity batch
    over a precompiled header that includes <vector> and <string>."""
    write_tree(root, {"pch/cmake_pch.hxx": PCH, **sources})
    batch = os.path.join(root, "build", "t_unity", "batch0.cpp")
    os.makedirs(os.path.dirname(batch))
    with open(batch, "w") as f:
        f.write("".join(f'#include "../../{rel}"\n' for rel in sources if rel.endswith(".cpp")))
    command = (f"/usr/bin/c++ -std=c++20 -I{root}/src -Winvalid-pch -include {root}/pch/cmake_pch.hxx "
               f"-o t.o -c {batch}")
    with open(os.path.join(root, "build", "compile_commands.json"), "w") as f:
        json.dump([{"directory": os.path.join(root, "build"), "command": command, "file": batch}], f)
    return os.path.join(root, "build")


def test_without_pch():
    check = check_path("check-without-pch.py")
    cases = [
        ("a source that takes <vector> from the precompiled header", {"src/A.cpp": USES_VECTOR}, "src/A.cpp", 1),
        ("the same source including what it uses", {"src/A.cpp": "#include <vector>\n" + USES_VECTOR}, "src/A.cpp", 0),
        ("a header that takes <string> from the precompiled header",
         {"src/B.h": HEADER_USES_STRING, "src/B.cpp": '#include "B.h"\n'}, "src/B.h", 1),
        ("the header including what it uses",
         {"src/B.h": HEADER_USES_STRING.replace("#pragma once\n", "#pragma once\n#include <string>\n"),
          "src/B.cpp": '#include "B.h"\n'}, "src/B.h", 0),
    ]
    failures = []
    for name, sources, checked, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            build = planted_build(root, sources)
            done = run_script(check, build, os.path.join(root, checked))
            if done.returncode != expected or (expected and "FAIL" not in done.stdout):
                failures.append(f"{name}: exit {done.returncode}, {done.stdout.strip()} {done.stderr.strip()}")
    return failures


def test_compile_peak():
    check = check_path("compile-peak.py")
    # A "compiler" that holds 300 MB resident before it exits.
    hungry = [sys.executable, "-c", "b = bytearray(300 * 1024 * 1024); b[::4096] = b'x' * len(b[::4096])", "-c", "Big.cpp"]
    failures = []
    with tempfile.TemporaryDirectory() as root:
        log = os.path.join(root, "peaks.txt")
        over = run_script(check, log, "200", "--", *hungry)
        if over.returncode == 0 or "Big.cpp" not in over.stderr:
            failures.append(f"a 300 MB compile under a 200 MB limit passed: {over.returncode} {over.stderr}")
        under = run_script(check, log, "1000", "--", *hungry)
        if under.returncode != 0:
            failures.append(f"a 300 MB compile under a 1000 MB limit failed: {under.stderr}")
        reported = run_script(check, log, "200", "--report", "--", *hungry)
        if reported.returncode != 0 or "Big.cpp" not in reported.stderr:
            failures.append(f"a reported 300 MB compile over a 200 MB limit failed or went unnamed: "
                            f"{reported.returncode} {reported.stderr}")
        failing_reported = run_script(check, log, "200", "--report", "--", sys.executable, "-c", "raise SystemExit(3)")
        if failing_reported.returncode != 3:
            failures.append(f"a failing compile's status was not kept in report mode: {failing_reported.returncode}")
        failing = run_script(check, log, "1000", "--", sys.executable, "-c", "raise SystemExit(3)")
        if failing.returncode != 3:
            failures.append(f"a failing compile's status was not kept: {failing.returncode}")
        logged = open(log).read().split("\n")
        if not any(line.endswith("Big.cpp") and int(line.split()[0]) >= 300 for line in logged if line):
            failures.append(f"the peak was not logged: {logged}")
    return failures


def planted_presets(root, dev_flags, dev_extra=None):
    """Two presets, `ci` and `dev`, and a build of `ci` whose one "compile" holds 300 MB
    when its flags ask for line tables (-g1) and almost nothing otherwise."""
    presets = {"version": 6, "configurePresets": [
        {"name": "base", "hidden": True, "cacheVariables": {"ORYN_TEST_LINE_TABLES": "OFF"}},
        {"name": "ci", "inherits": "base", "cacheVariables": {
            "CMAKE_CXX_FLAGS_RELWITHDEBINFO": "-O1 -g0 -DNDEBUG", "ORYN_WARNINGS_AS_ERRORS": "ON"}},
        {"name": "dev", "inherits": "base", "cacheVariables": {
            "CMAKE_CXX_FLAGS_RELWITHDEBINFO": dev_flags, **(dev_extra or {})}}]}
    with open(os.path.join(root, "CMakePresets.json"), "w") as f:
        json.dump(presets, f)
    build = os.path.join(root, "build")
    os.makedirs(build)
    hungry = ("import sys; b = bytearray((300 << 20) if '-g1' in sys.argv else 1); "
              "b[::4096] = b'x' * len(b[::4096])")
    command = " ".join([sys.executable, "-c", f'"{hungry}"', "-O1 -g0 -DNDEBUG", "-o", "Big.o", "-c",
                        os.path.join(build, "Big.cpp")])
    with open(os.path.join(build, "compile_commands.json"), "w") as f:
        json.dump([{"directory": build, "command": command, "file": os.path.join(build, "Big.cpp")}], f)
    with open(os.path.join(build, "CMakeCache.txt"), "w") as f:
        f.write("ORYN_COMPILE_PEAK_LIMIT_MB:STRING=200\n")
    with open(os.path.join(build, "compile-peaks.txt"), "w") as f:
        f.write(f"100 MB {os.path.join(build, 'Big.cpp')}\n")
    return build


def test_preset_peaks():
    """The check that compiles the heaviest files with the README's preset's flags."""
    check = check_path("check-preset-peaks.py")
    cases = [
        ("dev's flags take a compile over the limit", "-O2 -g1 -DNDEBUG", None, 1),
        ("dev's flags keep it under the limit", "-O2 -g0 -DNDEBUG", None, 0),
        ("dev differs in a setting the check cannot carry over", "-O2 -g0 -DNDEBUG",
         {"ORYN_TEST_LINE_TABLES": "ON"}, 1),
    ]
    failures = []
    for name, flags, extra, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            build = planted_presets(root, flags, extra)
            done = run_script(check, build, "ci", "dev", "--presets", os.path.join(root, "CMakePresets.json"),
                              "--known", os.path.join(root, "none.txt"), "--no-cache", "--jobs", "1")
            if done.returncode != expected or (expected and "FAIL" not in done.stdout + done.stderr):
                failures.append(f"{name}: exit {done.returncode}, {done.stdout.strip()} {done.stderr.strip()}")
    return failures


def main():
    failures = test_without_pch() + test_compile_peak() + test_preset_peaks()
    for failure in failures:
        print("FAIL", failure)
    if failures:
        return 1
    print("PASS build limits")
    return 0


if __name__ == "__main__":
    sys.exit(main())
