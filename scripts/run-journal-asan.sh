#!/usr/bin/env bash
# Runs the crash-safe journal's suites and the window test of two sessions in one
# process under AddressSanitizer's run-time library, loaded into the test programs
# an ordinary build made (CI's own), so that CI checks them on every run without a
# second build of the program:
#
#   scripts/run-journal-asan.sh [build folder]      default build/ci
#
# What the run-time library sees in a program not compiled for it: every block of
# the heap (a block freed twice or freed by the wrong call stops the run, and freed
# blocks wait in quarantine before they are handed out again), and every copy,
# move, comparison and string call of the C library, which it checks against the
# blocks it knows. Clip nodes then come from the heap too (ClipList.cpp asks for
# the library), so that a node let go of twice is seen like any block. Reads made
# by compiled code itself are not checked: the `sanitize` preset and
# scripts/run-sanitized-tests.sh check those, in a build of their own.
set -euo pipefail
build_dir=${1:-build/ci}
root="$(cd "$(dirname "$0")/.." && pwd)"
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
runtime=$("${compiler:-c++}" -print-file-name=libasan.so)
if [[ ! -f "$runtime" ]]; then
  echo "run-journal-asan: no AddressSanitizer run-time library beside ${compiler:-c++}" >&2
  exit 1
fi
export QT_QPA_PLATFORM=offscreen
# The run's own settings, data and keyrings, as `make test` has.
. "$root/scripts/test-home.sh" "$build_dir"
# Leaks are not looked for (system libraries keep allocations for the life of the
# process); the library need not come first in the programs' own link order.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:verify_asan_link_order=0:halt_on_error=1}
run() {
  echo "run-journal-asan: $1 $2"
  # The fixtures the programs need were made by the test step before (they are
  # kept with the build), so the library is not loaded into ffmpeg.
  env LD_PRELOAD="$runtime" "$build_dir/tests/$1" --gtest_filter="$2" --gtest_brief=1
}
run oryn_core_tests 'CrashSafe*:TimelineJournalDelta*:CompactTimeline*:ClipList*:ClipMenuEditsInOneRun*'
run oryn_ui_tests 'TwoSessionsInOneProcess*'
