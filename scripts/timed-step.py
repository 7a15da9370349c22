#!/usr/bin/env python3
"""Runs one CI step and prints its wall time and the CPU time its processes used.

    scripts/timed-step.py NAME COMMAND [ARG...]

Exits with the command's status. The CPU time is the user and system time of every
process the command started and waited for (getrusage of the children)."""
import resource
import subprocess
import sys
import time

name, command = sys.argv[1], sys.argv[2:]
start = time.monotonic()
status = subprocess.call(command)
wall = time.monotonic() - start
used = resource.getrusage(resource.RUSAGE_CHILDREN)
print(f"CI step '{name}': exit {status}, {wall:.0f} s wall, "
      f"{used.ru_utime + used.ru_stime:.0f} CPU-s ({used.ru_utime:.0f} user, {used.ru_stime:.0f} system)",
      flush=True)
sys.exit(status if status >= 0 else 128 - status)
