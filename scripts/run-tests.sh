#!/usr/bin/env bash
# Runs every CTest test of a build folder on the offscreen platform.
# A private D-Bus session with an unlocked keyring is started when available, so
# tests of the secret store talk to a real Secret Service.
set -euo pipefail
build_dir=${1:?build folder}
jobs=${2:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
ctest_cmd=(ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 300)
if command -v dbus-run-session >/dev/null 2>&1 && command -v gnome-keyring-daemon >/dev/null 2>&1; then
  exec dbus-run-session -- sh -c 'printf pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; exec "$@"' sh "${ctest_cmd[@]}"
fi
exec "${ctest_cmd[@]}"
