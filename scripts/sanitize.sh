#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# in a build folder of their own, and runs the whole suite there.
#   scripts/sanitize.sh [ctest arguments...]     e.g. scripts/sanitize.sh -R core
# VELMOR_SANITIZE_DIR: the build folder (build-sanitize); VELMOR_JOBS: parallel jobs (5).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD=${VELMOR_SANITIZE_DIR:-build-sanitize}
JOBS=${VELMOR_JOBS:-5}
FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer"
start=$(date +%s)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMOR_WERROR=ON \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$BUILD" -j"$JOBS"
built=$(date +%s)

# Every finding fails its test: UBSan stops at the first report, leaks end the process
# with an error. Leaks inside system libraries that the program cannot free are listed in
# sanitize.supp, each by the system library's own function: a leak is recorded with its
# whole stack (fast_unwind_on_malloc=0, since Qt's libraries keep no frame pointers), so
# that an allocation the project makes through a Qt helper is not taken for Qt's.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:fast_unwind_on_malloc=0:suppressions=$PWD/scripts/sanitize-asan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/sanitize.supp:print_suppressions=0}
estado=0
(cd "$BUILD" && ctest --output-on-failure --schedule-random -j"$JOBS" "$@") || estado=$?
done_=$(date +%s)
printf 'build: %d min %02d s, suite: %d min %02d s\n' $(((built - start) / 60)) $(((built - start) % 60)) \
  $(((done_ - built) / 60)) $(((done_ - built) % 60))
exit $estado
