#!/usr/bin/env python3
"""Prints how many compiles a build may run at once: the cores, but no more than
the memory now available holds at the preset's largest measured compile, so a
build on a small machine or beside other work never runs it out of memory.

  build-jobs.py BUILD_DIR PRESET

The largest compile is the larger of the figure measured for the preset on a whole
build (cmake/compile-peaks-measured.txt) and the largest one this build folder has
logged (compile-peaks.txt, written by scripts/compile-peak.py). A gigabyte is kept
aside for the linker and the rest of the machine.
"""
import os
import sys

RESERVE_MB = 1024


def available_mb():
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemAvailable:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def measured_peak_mb(build_dir, preset):
    here = os.path.dirname(os.path.abspath(__file__))
    peak = 0.0
    with open(os.path.join(here, "..", "cmake", "compile-peaks-measured.txt")) as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 2 and fields[0] == preset:
                peak = float(fields[1])
    log = os.path.join(build_dir, "compile-peaks.txt")
    if os.path.exists(log):
        with open(log, errors="replace") as f:
            for line in f:
                fields = line.split()
                try:
                    peak = max(peak, float(fields[0]))
                except (IndexError, ValueError):
                    continue
    # A preset never measured is taken at the limit every compile is held to.
    return peak or 1536.0


def jobs(cores, avail_mb, peak_mb):
    return max(1, min(cores, int((avail_mb - RESERVE_MB) // peak_mb)))


def main(argv):
    if len(argv) != 3:
        print("usage: build-jobs.py BUILD_DIR PRESET", file=sys.stderr)
        return 2
    cores = len(os.sched_getaffinity(0))
    print(jobs(cores, available_mb(), measured_peak_mb(argv[1], argv[2])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
