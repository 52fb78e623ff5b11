# The steps the build scripts are made of. Sourced by run.sh and test.sh.
#
# Every build folder belongs to one script and one purpose, and every
# configuration names each of the project's options, so nothing a folder's
# cache kept from an earlier run decides what is built: the scripts work on a
# fresh machine and after each other in any order.

# The virtual X server's options for everything that may open a window: its
# screen, and no reset when its last client leaves (a reset clears what the
# clients left on the root window, and a client that connects meanwhile, as
# the next test or a window manager does, fails).
SZO_DISPLAY_SERVER_OPTIONS="-screen 0 1600x1200x24 -noreset"

# Configures a build folder: szo_configure <folder> <build type> <options...>,
# where the options are -D settings and must include every SZO_ option.
szo_configure()
{
    local folder="$1" build_type="$2"
    shift 2

    # The compiler cache is used when it is installed, and explicitly not
    # used otherwise, so a folder never depends on a cache that is gone.
    local launcher=""
    if command -v ccache >/dev/null 2>&1; then
        launcher="ccache"
    fi

    cmake -S . -B "$folder" \
        -DCMAKE_BUILD_TYPE="$build_type" \
        -DCMAKE_C_COMPILER_LAUNCHER="$launcher" \
        -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" \
        "$@"
}

# Builds targets of a configured folder: szo_build <folder> [targets...];
# without targets, everything.
szo_build()
{
    local folder="$1"
    shift
    local targets=()
    local target
    for target in "$@"; do
        targets+=(--target "$target")
    done
    cmake --build "$folder" --parallel "$(nproc)" "${targets[@]}"
}

# Runs the CTest tests of a build folder under a virtual X server. A folder
# without tests fails like a failing test.
szo_run_ctest()
{
    local folder="$1"
    (cd "$folder" && xvfb-run -a -s "$SZO_DISPLAY_SERVER_OPTIONS" \
        ctest --output-on-failure --no-tests=error --parallel "$(nproc)")
}

# Runs one GoogleTest executable under a virtual X server:
# szo_run_gtest <executable> [its arguments...]. Fails when a test fails and
# when it ran no test at all (an empty executable or a filter that matches
# nothing).
szo_run_gtest()
{
    local executable="$1"
    shift
    local report
    report="$(mktemp /tmp/szo-gtest-XXXXXX.xml)"
    local status=0
    xvfb-run -a -s "$SZO_DISPLAY_SERVER_OPTIONS" "$executable" --gtest_output="xml:$report" "$@" || status=$?

    local count
    count="$(grep -o -m 1 '<testsuites tests="[0-9]*"' "$report" 2>/dev/null | grep -o '[0-9][0-9]*' || true)"
    rm -f "$report"
    if [ "$status" -ne 0 ]; then
        return "$status"
    fi
    if [ -z "$count" ] || [ "$count" -eq 0 ]; then
        echo "error: $executable ran no tests" >&2
        return 1
    fi
    echo "$executable: $count tests ran"
}
