#!/usr/bin/env bash
# Installs what is missing, builds the application in build-app/ and starts
# it (under a virtual X server when there is no display). Arguments go to the
# application, which is started in the caller's folder, so that file names
# mean what they meant where they were typed.
set -euo pipefail
caller_folder="$PWD"
cd "$(dirname "$0")/.."
repository="$PWD"
source tools/packages.sh
source tools/steps.sh

szo_install_missing_packages "${SZO_BUILD_PACKAGES[@]}" "${SZO_RUN_PACKAGES[@]}"

szo_configure build-app RelWithDebInfo \
    -DSZO_BUILD_TESTS=OFF -DSZO_BUILD_BENCHMARKS=OFF -DSZO_SANITIZE=OFF -DSZO_SANITIZE_THREAD=OFF
szo_build build-app solvarine-zadov-ozodarezi

application="$repository/build-app/bin/solvarine-zadov-ozodarezi"
cd "$caller_folder"
if [ -z "${DISPLAY:-}" ]; then
    echo "No display: starting under a virtual X server."
    exec xvfb-run -a -s "$SZO_DISPLAY_SERVER_OPTIONS" "$application" "$@"
fi
exec "$application" "$@"
