#!/usr/bin/env python3
"""Lists the slowest tests of the last run in a build folder, so they stay visible:
the slowest CTest tests by CTest's own timing (a GoogleTest suite is one CTest
test), then the slowest single tests from the suites' JSON reports."""
import json
import pathlib
import subprocess
import sys
import xml.etree.ElementTree as ET

build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/dev")
count = int(sys.argv[2]) if len(sys.argv) > 2 else 15

def ctest_rows():
    """(seconds, name) of every CTest test of the last run: from the run's own JUnit
    report when there is one, else from CTest's cost file (a running average over
    past runs, which keeps tests that are gone)."""
    junit = build / "test-reports" / "ctest-run.xml"
    if junit.exists():
        try:
            root = ET.parse(junit).getroot()
            return [(float(case.get("time", "0")), case.get("name", "?")) for case in root.iter("testcase")]
        except (OSError, ET.ParseError, ValueError):
            pass
    cost = build / "Testing" / "Temporary" / "CTestCostData.txt"
    if not cost.exists():
        return []
    listed = subprocess.run(["ctest", "--test-dir", str(build), "-N"], capture_output=True, text=True).stdout
    current = {line.split(": ", 1)[1].strip() for line in listed.splitlines() if "Test" in line and "#" in line and ": " in line}
    rows = []
    for line in cost.read_text(errors="replace").splitlines():
        if line.startswith("---"):
            break  # the failed tests follow
        parts = line.rsplit(" ", 2)
        if len(parts) == 3:
            if current and parts[0] not in current:
                continue
            try:
                rows.append((float(parts[2]), parts[0]))
            except ValueError:
                pass
    return rows


rows = ctest_rows()
if rows:
    rows.sort(reverse=True)
    print(f"Slowest CTest tests (CTest's timing, s):")
    for seconds, name in rows[:count]:
        print(f"  {seconds:8.1f}  {name}")

tests = []
for report in (build / "test-reports").glob("*.json"):
    try:
        data = json.loads(report.read_text(errors="replace"))
    except (OSError, ValueError):
        continue
    for suite in data.get("testsuites", []):
        for test in suite.get("testsuite", []):
            try:
                seconds = float(str(test.get("time", "0s")).rstrip("s"))
            except ValueError:
                continue
            tests.append((seconds, f"{suite.get('name')}.{test.get('name')}"))
if tests:
    tests.sort(reverse=True)
    print(f"Slowest single tests of {len(tests)} (s):")
    for seconds, name in tests[:count]:
        print(f"  {seconds:8.1f}  {name}")
