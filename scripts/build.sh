#!/usr/bin/env bash
# Configures and builds the machine in build/ (Release-like, warnings as errors).
# One configuration serves playing and testing, so going from one to the other
# rebuilds nothing; extra arguments name the targets to build (all by default).
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARLO_WERROR=ON \
  -DVARLO_TESTS=ON -DVARLO_BENCH=ON "${launcher[@]}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build "${targets[@]}"
