#!/usr/bin/env bash
# Installs the dependencies, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
BUILD=${VELMOR_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=${VELMOR_BUILD_TYPE:-Debug} -DVELMOR_WERROR=ON >/dev/null
cmake --build "$BUILD"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
# Two tests beyond the cores: a test waiting on the server or on a child process leaves
# its core to another.
ctest --output-on-failure --schedule-random -j"$(( $(nproc) + 2 ))" "$@"
