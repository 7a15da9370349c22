#!/usr/bin/env python3
"""Checks that the benchmark program measures a program's own peak memory.

A process started by posix_spawn (vfork, then exec) keeps the peak resident memory
of the process that started it as its own; a benchmark that grew before starting
a peer would read at least its own peak as the peer's. This check grows itself,
starts the benchmark program's measuring starter the same way, has it run a
program that holds almost nothing, and fails unless the reported peak is that
program's.

    measured_peak_check.py PATH-TO-oryn_bench
"""
import os
import sys
import tempfile

GROWN_MB = 400
# The starter's own libraries, which its child's figure never goes below.
MOST_MB = 64


def main() -> int:
    bench = sys.argv[1]
    grown = bytearray(GROWN_MB * 1024 * 1024)
    for at in range(0, len(grown), 4096):
        grown[at] = 1
    with tempfile.TemporaryDirectory() as folder:
        report = os.path.join(folder, "report")
        pid = os.posix_spawn(bench, [bench, "--measure-spawned", report, "true"], os.environ)
        _, status, starter = os.wait4(pid, 0)
        if os.waitstatus_to_exitcode(status) != 0:
            print(f"FAIL the starter exited with {os.waitstatus_to_exitcode(status)}")
            return 1
        with open(report, encoding="ascii") as f:
            # Then user seconds, instructions, cycles and whether they were counted.
            peak_kb, cpu, wall, waited = f.read().split()[:4]
    del grown
    starter_mb = starter.ru_maxrss / 1024
    peak_mb = int(peak_kb) / 1024
    # The starter itself carries this process's peak, which shows the check grew.
    if starter_mb < GROWN_MB:
        print(f"FAIL the check did not grow: its starter's peak is {starter_mb:.0f} MB")
        return 1
    if peak_mb > MOST_MB or int(waited) != 0 or float(cpu) < 0 or float(wall) <= 0:
        print(f"FAIL a program holding almost nothing measured {peak_mb:.0f} MB at its peak "
              f"(status {waited}, {cpu} s CPU, {wall} s)")
        return 1
    print(f"PASS measured peak: {peak_mb:.0f} MB while the starter carried {starter_mb:.0f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
