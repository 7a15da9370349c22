#!/usr/bin/env python3
"""Checks that a run in workers starts the dearest families first.

The program keeps what each family's cases took at its last run in a table beside
itself and starts the families by it, dearest first, so that no long family is
taken up when the other workers are nearly done; a family the table does not know
goes first. This check runs a copy of the program in a folder of its own (its
table and media beside it) on two quick families, a smoke run, with the table
written each way round, and fails unless the order it starts them in follows the
table and the run leaves a table that names both families. The run also keeps
each family's peak memory in a table of its own, by which a family starts only
when it fits beside those running: a run whose peak table says each family needs
more memory than any machine has must still run both (one at a time) and replace
the figures with what they took. A family that does not fit is not passed over:
with three families in two workers, the second larger than memory, the third
must wait for the second (which waits for the first), so they end in order.

    cost_order_check.py PATH-TO-oryn_bench
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

FAMILIES = ("BM_DeletePosition", "BM_Resolve")
TABLE = "family-costs-smoke.tsv"
PEAKS = "family-peaks-smoke.tsv"
HUGE_MB = 1e9


def run(program: str) -> list:
    """The families in the order their cases were reported."""
    env = dict(os.environ, ORYN_BENCH_SMOKE="1", QT_QPA_PLATFORM="offscreen")
    done = subprocess.run([program, "--jobs", "2", "--benchmark_filter=^(%s)/" % "|".join(FAMILIES)],
                          env=env, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise RuntimeError(f"the run exited with {done.returncode}:\n{done.stdout}\n{done.stderr}")
    # "== Beside each other: 2 families in 2 workers, starting with A, B"
    for line in done.stdout.splitlines():
        match = re.match(r"^== Beside each other: \d+ famil\w+ in \d+ workers?, starting with (.*)$", line)
        if match:
            return match.group(1).split(", ")
    raise RuntimeError(f"the run named no order:\n{done.stdout}")


def finished(program: str, families: tuple) -> list:
    """The families in the order their blocks were printed (each as it ended)."""
    env = dict(os.environ, ORYN_BENCH_SMOKE="1", QT_QPA_PLATFORM="offscreen")
    done = subprocess.run([program, "--jobs", "2", "--benchmark_filter=^(%s)/" % "|".join(families)],
                          env=env, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise RuntimeError(f"the run exited with {done.returncode}:\n{done.stdout}\n{done.stderr}")
    order = []
    for line in done.stdout.splitlines():
        match = re.match(r"^(\w+)/", line)
        if match and match.group(1) in families and match.group(1) not in order:
            order.append(match.group(1))
    return order


def main() -> int:
    bench = sys.argv[1]
    # Beside the program, so that a hard link (no copy of a large file) can be made.
    with tempfile.TemporaryDirectory(dir=os.path.dirname(os.path.abspath(bench))) as folder:
        program = os.path.join(folder, "oryn_bench")
        try:
            os.link(bench, program)
        except OSError:
            shutil.copy2(bench, program)
        table = os.path.join(folder, TABLE)
        first, second = FAMILIES
        cases = [
            ("no table: the program's order", None, [first, second]),
            (f"{second} dearer", f"0.001\t{first}\n9.000\t{second}\n", [second, first]),
            (f"{first} dearer", f"9.000\t{first}\n0.001\t{second}\n", [first, second]),
            (f"{first} unknown", f"9.000\t{second}\n", [first, second]),
            (f"{second} unknown", f"9.000\t{first}\n", [second, first]),
        ]
        peaks = os.path.join(folder, PEAKS)
        cases.append((f"{first} dearer, both larger than memory", f"9.000\t{first}\n0.001\t{second}\n",
                      [first, second]))
        for name, written, expected in cases:
            if written is None:
                if os.path.exists(table):
                    os.remove(table)
            else:
                with open(table, "w", encoding="utf-8") as f:
                    f.write(written)
            if "larger than memory" in name:
                with open(peaks, "w", encoding="utf-8") as f:
                    f.write("".join(f"{HUGE_MB:.0f}\t{family}\n" for family in FAMILIES))
            order = run(program)
            if order != expected:
                print(f"FAIL {name}: the families ran as {order}, not {expected}")
                return 1
            with open(table, encoding="utf-8") as f:
                kept = dict(reversed(line.split("\t")) for line in f.read().splitlines())
            if set(kept) != set(FAMILIES) or any(float(s) < 0 for s in kept.values()):
                print(f"FAIL {name}: the table kept after the run is {kept}")
                return 1
            with open(peaks, encoding="utf-8") as f:
                peaked = dict(reversed(line.split("\t")) for line in f.read().splitlines())
            if set(peaked) != set(FAMILIES) or any(not 0 < float(mb) < HUGE_MB for mb in peaked.values()):
                print(f"FAIL {name}: the peak table kept after the run is {peaked}")
                return 1
        # The first dearest, then one larger than memory, then a small one.
        three = (first, second, "BM_Blade")
        with open(table, "w", encoding="utf-8") as f:
            f.write(f"9.000\t{three[0]}\n5.000\t{three[1]}\n1.000\t{three[2]}\n")
        with open(peaks, "w", encoding="utf-8") as f:
            f.write(f"300\t{three[0]}\n{HUGE_MB:.0f}\t{three[1]}\n300\t{three[2]}\n")
        order = finished(program, three)
        if order != list(three):
            print(f"FAIL a family larger than memory was passed over: the families ended as {order}, "
                  f"not {list(three)}")
            return 1
    print("PASS the families started dearest first, unknown ones before them, the run kept their costs and "
          "peaks, and families larger than memory still ran, in their turn")
    return 0


if __name__ == "__main__":
    sys.exit(main())
