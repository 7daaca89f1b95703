#!/usr/bin/env bash
# Times what CI does on a fresh clone of the committed tree, on 2 cores and without the
# compiler cache: the clean build, then the whole suite.
#   scripts/ci-time.sh [cores]   (default 2)
set -euo pipefail
cd "$(dirname "$0")/.."
cores=${1:-2}
scripts/install-deps.sh
work=$(mktemp -d /tmp/velmor-ci.XXXXXX)
trap 'rm -rf "$work"' EXIT
git clone -q . "$work/src"
cd "$work/src"
cpus=$(seq -s, 0 $((cores - 1)))
run() { taskset -c "$cpus" "$@"; }

export CCACHE_DISABLE=1 QT_QPA_PLATFORM=offscreen
start=$(date +%s)
run cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMOR_WERROR=ON >/dev/null
# The same parallelism as ./test.sh, which CI runs: the build tool's default and one test
# per core and two more.
run cmake --build build >"$work/build.log" 2>&1 || { tail -50 "$work/build.log"; exit 1; }
built=$(date +%s)
(cd build && run ctest -j"$(( $(run nproc) + 2 ))" --schedule-random --output-on-failure >"$work/suite.log" 2>&1) || { tail -80 "$work/suite.log"; exit 1; }
done_=$(date +%s)
tail -3 "$work/suite.log"
printf 'clean build: %d min %02d s\n' $(((built - start) / 60)) $(((built - start) % 60))
printf 'suite:       %d min %02d s\n' $(((done_ - built) / 60)) $(((done_ - built) % 60))
printf 'in all:      %d min %02d s on %s cores\n' $(((done_ - start) / 60)) $(((done_ - start) % 60)) "$cores"
