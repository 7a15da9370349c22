# Sourced by the test runners: the run's own settings, data and keyrings, new each
# run, and a cache kept with the build, so no test reads or writes the user's
# folders (their projects, recovery folders, or the keyring the private session's
# daemon keeps under the data folder) and no run inherits another's state.
# Usage: . scripts/test-home.sh <build folder>
test_home="$(cd "$1" && pwd)/test-home"
rm -rf "$test_home/config" "$test_home/data"
mkdir -p "$test_home/config" "$test_home/data" "$test_home/cache"
export XDG_CONFIG_HOME="$test_home/config" XDG_DATA_HOME="$test_home/data" XDG_CACHE_HOME="$test_home/cache"
# The test programs keep to these folders when this is set (else they make their own).
export ORYN_TEST_HOME="$test_home"
