#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, phase by
# phase; each phase has its own build folder:
#   build/           the normal build with the benchmarks, all tests
#   build-sanitize/  AddressSanitizer and UndefinedBehaviorSanitizer, all tests
#   build-tsan/      ThreadSanitizer, the communication tests
# Tests run under a virtual X server, so the component tests have a display.
# A phase that runs no test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
source tools/steps.sh

szo_install_missing_packages "${SZO_BUILD_PACKAGES[@]}" "${SZO_RUN_PACKAGES[@]}" "${SZO_TEST_PACKAGES[@]}"

# The compiler cache stays the user's own (and keeps its settings): it is
# found through the home folder, which the tests are given one of their own.
if command -v ccache >/dev/null 2>&1; then
    CCACHE_DIR="${CCACHE_DIR:-$(ccache --get-config cache_dir)}"
    CCACHE_CONFIGPATH="${CCACHE_CONFIGPATH:-$(ccache --show-config | sed -n 's/^(\(.*ccache.conf\)) .*/\1/p' | head -n 1)}"
    export CCACHE_DIR
    [ -n "$CCACHE_CONFIGPATH" ] && export CCACHE_CONFIGPATH || unset CCACHE_CONFIGPATH
fi

# Tests never see the real home folder.
test_home="$(mktemp -d /tmp/szo-test-run-XXXXXX)"
trap 'rm -rf "$test_home"' EXIT
export HOME="$test_home"
export XDG_CONFIG_HOME="$test_home/.config"

echo "== Build"
szo_configure build RelWithDebInfo \
    -DSZO_BUILD_TESTS=ON -DSZO_BUILD_BENCHMARKS=ON -DSZO_SANITIZE=OFF -DSZO_SANITIZE_THREAD=OFF
szo_build build
echo "== Tests"
szo_run_ctest build

echo "== Sanitizer build"
szo_configure build-sanitize Debug \
    -DSZO_BUILD_TESTS=ON -DSZO_BUILD_BENCHMARKS=OFF -DSZO_SANITIZE=ON -DSZO_SANITIZE_THREAD=OFF
szo_build build-sanitize
echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp"
szo_run_ctest build-sanitize
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

echo "== ThreadSanitizer build of the communication tests"
szo_configure build-tsan RelWithDebInfo \
    -DSZO_BUILD_TESTS=ON -DSZO_BUILD_BENCHMARKS=OFF -DSZO_SANITIZE=OFF -DSZO_SANITIZE_THREAD=ON
szo_build build-tsan solvarine_communication_tests
echo "== Communication tests under ThreadSanitizer"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tools/tsan.supp"
szo_run_gtest build-tsan/bin/solvarine_communication_tests
unset TSAN_OPTIONS

echo "All tests passed."
