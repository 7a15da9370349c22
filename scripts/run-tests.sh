#!/usr/bin/env bash
# Runs every CTest test of a build folder on the offscreen platform, then lists the
# run's slowest tests. A private D-Bus session with an unlocked keyring is started
# when available, so tests of the secret store talk to a real Secret Service.
set -euo pipefail
build_dir=${1:?build folder}
jobs=${2:-$(nproc)}
# Some tests wait on real time (a stream sent at its own pace, a server's reply) and
# leave their core idle meanwhile, so CTest runs twice as many tests as there are
# cores; no test may depend on the machine's load.
# TEST_JOBS sets another figure (a run at three times the cores shows no test
# depends on getting a core of its own).
test_jobs=${TEST_JOBS:-$((jobs * 2))}
here="$(cd "$(dirname "$0")" && pwd)"
export QT_QPA_PLATFORM=offscreen
# The run's own settings, data and keyrings, new each run, and a cache kept with the
# build: no test reads or writes the user's folders, and no run inherits another's state.
test_home="$(cd "$build_dir" && pwd)/test-home"
rm -rf "$test_home/config" "$test_home/data"
mkdir -p "$test_home/config" "$test_home/data" "$test_home/cache"
export XDG_CONFIG_HOME="$test_home/config" XDG_DATA_HOME="$test_home/data" XDG_CACHE_HOME="$test_home/cache"
export ORYN_TEST_HOME="$test_home"
rm -rf "$build_dir/test-reports"
mkdir -p "$build_dir/test-reports"
# The per-test bound catches a hang, not a slow machine: the longest suites take
# about seven CPU-minutes, and with every core also busy with other programs, three
# or more to a core, that is over twenty minutes of wall time.
ctest_cmd=(ctest --test-dir "$build_dir" --output-on-failure -j "$test_jobs" --timeout 2700
  --output-junit "$(cd "$build_dir" && pwd)/test-reports/ctest-run.xml")
status=0
if command -v dbus-run-session >/dev/null 2>&1 && command -v gnome-keyring-daemon >/dev/null 2>&1; then
  dbus-run-session -- sh -c 'printf pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; exec "$@"' sh "${ctest_cmd[@]}" || status=$?
else
  "${ctest_cmd[@]}" || status=$?
fi
python3 "$here/slowest-tests.py" "$build_dir" 15 || true
exit "$status"
