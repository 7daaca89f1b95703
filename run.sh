#!/usr/bin/env bash
# Installs the dependencies, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
BUILD=${VELMOR_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=${VELMOR_BUILD_TYPE:-Debug} >/dev/null
# The program alone: ./test.sh builds the test programs.
cmake --build "$BUILD" --target velmor
exec "$BUILD/app/velmor" "$@"
