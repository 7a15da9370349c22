#!/usr/bin/env python3
"""Prints the failed tests of a test run again, short, for the end of a CI log.

    scripts/failed-tests.py BUILD_DIR

Reads CTest's list of failed tests and each GoogleTest program's report in
BUILD_DIR/test-reports: every failed case with the first lines of each failure. A
test that left no report (it crashed, hung or was not run) is named with CTest's
word for it."""
import json
import pathlib
import sys

build = pathlib.Path(sys.argv[1])
failed_list = build / "Testing" / "Temporary" / "LastTestsFailed.log"
if not failed_list.is_file():
    sys.exit(0)
names = [line.split(":", 1)[1].strip() for line in failed_list.read_text().splitlines() if ":" in line]
reports = build / "test-reports"
print(f"{len(names)} failed test(s):")
for name in names:
    cases = []
    for report in sorted(reports.glob(f"*.{name.replace('/', '_')}.json")):
        try:
            data = json.loads(report.read_text())
        except (OSError, ValueError):
            continue
        for suite in data.get("testsuites", []):
            for case in suite.get("testsuite", []):
                for failure in case.get("failures", []):
                    text = failure.get("failure", "").strip().splitlines()
                    cases.append((f"{suite.get('name')}.{case.get('name')}", text[:6]))
    if not cases:
        print(f"  {name}: no report (crashed, timed out or not run; see its output above)")
        continue
    for case, lines in cases:
        print(f"  {case}")
        for line in lines:
            print(f"      {line[:300]}")
