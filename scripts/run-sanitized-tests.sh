#!/usr/bin/env bash
# Runs the platform, core and window test programs of a sanitizer build (the window
# program's widgets on the offscreen platform), one CTest test per suite as
# `make test` does, with as many at once as there are cores. Any report of
# AddressSanitizer or UndefinedBehaviorSanitizer stops that program and fails the
# run. Leak checking is off: system libraries (glib, fontconfig) keep allocations
# for the life of the process. The source checks run in the ordinary build only.
set -euo pipefail
build_dir=${1:-build/sanitize}
jobs=${2:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
# The run's own settings, data and keyrings, as `make test` has.
. "$(cd "$(dirname "$0")" && pwd)/test-home.sh" "$build_dir"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The sanitizers make a suite several times slower; the bound still only catches a hang.
ctest_cmd=(ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 1800 -E "_NOT_BUILT|_checks$")
if command -v dbus-run-session >/dev/null 2>&1 && command -v gnome-keyring-daemon >/dev/null 2>&1; then
  exec dbus-run-session -- sh -c 'printf pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; exec "$@"' sh "${ctest_cmd[@]}"
fi
exec "${ctest_cmd[@]}"
