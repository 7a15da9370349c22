#!/usr/bin/env python3
"""Fails when the README's figures for `make bench` are not the run's: the headline
set's goals and how many of them were met, not met, unsteady and not measured, as
the run's last summary line printed them.

  check-readme-bench.py RUN_LOG [README]     (default README: README.md beside scripts/)

RUN_LOG is what `make bench` printed (its last "== N goals: …" line counts). The
README quotes them in its `make bench` row as "N goals: A met, B not met, C unsteady,
D not measured". Prints `PASS readme-bench` or what differs, with the words to
put in the README; exits 1 when they differ or either figure is missing.
"""
import os
import re
import sys

RUN_LINE = re.compile(r"^== (\d+) goals: (\d+) met, (\d+) not met, (\d+) unsteady \(re-run\), (\d+) not measured",
                      re.M)
README_FIGURES = re.compile(r"(\d+) goals: (\d+) met, (\d+) not met, (\d+) unsteady, (\d+) not measured")
FIELDS = ("goals", "met", "not met", "unsteady", "not measured")


def run_figures(log):
    found = RUN_LINE.findall(log)
    return tuple(int(v) for v in found[-1]) if found else None


def readme_figures(readme):
    for line in readme.splitlines():
        if line.startswith("| `make bench`"):
            found = README_FIGURES.search(line.replace(",", ", ").replace(",  ", ", "))
            return tuple(int(v.replace(",", "")) for v in found.groups()) if found else None
    return None


def words(figures):
    return "{} goals: {} met, {} not met, {} unsteady, {} not measured".format(*figures)


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    readme_path = argv[2] if len(argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "README.md")
    try:
        with open(argv[1], encoding="utf-8", errors="replace") as f:
            log = f.read()
        with open(readme_path, encoding="utf-8") as f:
            readme = f.read()
    except OSError as e:
        print(f"FAIL readme-bench: {e}")
        return 1
    ran = run_figures(log)
    quoted = readme_figures(readme)
    if ran is None:
        print(f"FAIL readme-bench: {argv[1]} holds no goal summary (the run did not end)")
        return 1
    if quoted is None:
        print("FAIL readme-bench: the README's `make bench` row quotes no goal counts; put there: " + words(ran))
        return 1
    if ran != quoted:
        differ = ", ".join(f"{name} {q} in the README, {r} in this run"
                           for name, q, r in zip(FIELDS, quoted, ran) if q != r)
        print(f"FAIL readme-bench: the README's `make bench` figures are not this build's ({differ}); "
              f"put there: {words(ran)}")
        return 1
    print(f"PASS readme-bench ({words(ran)})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
