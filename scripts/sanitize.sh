#!/usr/bin/env bash
# Builds everything but the benchmarks in build-asan/ with the address and undefined-behaviour
# checks and runs the tests there; the first report of either fails its test. The tests whose
# work the normal build already covers at length (the fuzz runs, the asset generator against the
# committed set, the Debian package, the sound recordings timed against the request, the
# million-spin soak and the exhaustive comparison of the line reading, which repeat the same few
# code paths hundreds of millions of times and take minutes unoptimised) run there only; the short
# soak and the sampled comparison still run here. Runs on the X display, sound device and session
# bus scripts/test.sh started, or, alone, on its own (scripts/private_session.sh); extra arguments
# go to ctest (e.g. -R player).
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# The build runs test programs too (to list their tests), so the checks' settings hold from here on.
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Only third-party libraries' memory kept until exit is suppressed; the file says which and why.
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0

# Unoptimised with line tables only: half the compile time of -O1 -g, and every report still
# names its file and line. Assertions stay on.
# A folder configured by another compiler is started afresh: CMake would drop the settings below
# on the compiler's change.
if [ -f build-asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++$' build-asan/CMakeCache.txt; then
  rm -rf build-asan
fi
# Built by clang, already here for the fuzz targets: a fifth faster than gcc at this. The game is
# built by gcc in build/, so the tests run on both compilers' output.
cmake -S . -B build-asan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1" \
  -DVARLO_SANITIZE=ON -DVARLO_TESTS=ON -DVARLO_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-asan
source scripts/private_session.sh
# Left out besides the labelled tests: the exhaustive line comparison, and the store's 300 kills at
# random moments, whose every step the kill-at-each-step tests already take under the checks.
ctest --test-dir build-asan --output-on-failure -j2 -LE 'fuzz|plain_build_only|soak' \
  -E '^ReelOneStop/EveryCombination|^StoreTest.SaveKilledAtAnyMomentLeavesAWholeRecord$' "$@"
