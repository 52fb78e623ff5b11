#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh

szo_install_missing_packages "${SZO_BUILD_PACKAGES[@]}" xvfb xauth

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSZO_BUILD_TESTS=OFF
cmake --build build --parallel "$(nproc)" --target solvarine-zadov-ozodarezi

if [ -z "${DISPLAY:-}" ]; then
    echo "No display: starting under a virtual X server."
    exec xvfb-run -a build/bin/solvarine-zadov-ozodarezi "$@"
fi
exec build/bin/solvarine-zadov-ozodarezi "$@"
