#!/usr/bin/env bash
# Runs the platform and core test programs of a sanitizer build. Any report of
# AddressSanitizer or UndefinedBehaviorSanitizer stops the program and fails
# the run. Leak checking is off: system libraries (glib, fontconfig) keep
# allocations for the life of the process.
set -euo pipefail
if [[ ${1:-} == --inner ]]; then
  build_dir=$2
  for program in oryn_platform_tests oryn_core_tests; do
    echo "== $program"
    "$build_dir/tests/$program" --gtest_brief=1
  done
  exit 0
fi
build_dir=${1:-build/sanitize}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if command -v dbus-run-session >/dev/null 2>&1 && command -v gnome-keyring-daemon >/dev/null 2>&1; then
  exec dbus-run-session -- sh -c 'printf pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; exec "$0" --inner "$1"' "$0" "$build_dir"
fi
exec "$0" --inner "$build_dir"
