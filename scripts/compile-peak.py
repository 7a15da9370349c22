#!/usr/bin/env python3
"""Runs one compile and holds it to a memory limit: the compiler's peak resident
size is appended to a log, and a compile whose peak is over the limit fails the
build with the file's name and its figure, so a translation unit that would not fit
a small machine is found where it is made.

  compile-peak.py LOG LIMIT_MB [--report] -- COMPILER ARGS...

With --report (a developer's or user's build) a compile over the limit is named on
the build's output and its object kept: a compile that succeeded never fails a
user's build. Without it (CI) the compile fails, so a file too large for a small
machine cannot land.

The build runs it as ccache's prefix command (so a compile that fails here is never
stored, and a later build cannot take it from the cache), or as the compiler
launcher where there is no ccache. The peak is the largest resident size of any
process the command waited for (the compiler proper, under the driver), read from
the kernel's accounting of waited-for children.
"""
import os
import resource
import subprocess
import sys


def compiled_file(command):
    """The source file a compile line names (after its last -c), or the line's last word."""
    for i in range(len(command) - 2, -1, -1):
        if command[i] == "-c":
            return command[i + 1]
    return command[-1] if command else "?"


def main(argv):
    report = len(argv) > 3 and argv[3] == "--report"
    rest = 4 if report else 3
    if len(argv) < rest + 2 or argv[rest] != "--":
        print("usage: compile-peak.py LOG LIMIT_MB [--report] -- COMMAND...", file=sys.stderr)
        return 2
    log, limit_mb, command = argv[1], int(argv[2]), argv[rest + 1:]
    status = subprocess.call(command)
    peak_mb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024.0
    source = compiled_file(command)
    # A launcher in front of ccache sees a hit as a small figure: not a compile.
    if peak_mb >= 64:
        with open(log, "a", encoding="utf-8") as f:
            f.write(f"{peak_mb:.0f} MB {source}\n")
    if status == 0 and peak_mb > limit_mb:
        if report:
            print(f"compile-peak: note: {source} needed {peak_mb:.0f} MB of memory to compile, over the "
                  f"{limit_mb} MB a translation unit may take; the object is kept here, but CI fails "
                  "on it: split it", file=sys.stderr)
            return status
        print(f"compile-peak: {source} needed {peak_mb:.0f} MB of memory to compile, over the "
              f"{limit_mb} MB a translation unit may take (a two-core machine with 24 GB runs two "
              "at once beside the tests); split it", file=sys.stderr)
        return 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
