#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: first the
# normal build, then a second build with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the communication tests once more under
# ThreadSanitizer. Tests run under a virtual X server, so the component tests
# have a display.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh

szo_install_missing_packages "${SZO_BUILD_PACKAGES[@]}" "${SZO_TEST_PACKAGES[@]}"

jobs="$(nproc)"

# Tests never see the real home folder.
test_home="$(mktemp -d /tmp/szo-test-run-XXXXXX)"
trap 'rm -rf "$test_home"' EXIT
export HOME="$test_home"
export XDG_CONFIG_HOME="$test_home/.config"

run_tests()
{
    local build_dir="$1"
    (cd "$build_dir" && xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure --parallel "$jobs")
}

echo "== Build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$jobs"
echo "== Tests"
run_tests build

echo "== Sanitizer build"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSZO_SANITIZE=ON -DSZO_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize --parallel "$jobs"
echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp"
run_tests build-sanitize
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

echo "== ThreadSanitizer build of the communication tests"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSZO_SANITIZE_THREAD=ON -DSZO_BUILD_BENCHMARKS=OFF
cmake --build build-tsan --parallel "$jobs" --target solvarine_communication_tests
echo "== Communication tests under ThreadSanitizer"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tools/tsan.supp" \
    xvfb-run -a -s "-screen 0 1600x1200x24" build-tsan/bin/solvarine_communication_tests

echo "All tests passed."
