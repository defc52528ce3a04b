#!/usr/bin/env bash
# Configures and builds the machine in build/ (Release-like, warnings as errors).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARLO_WERROR=ON "$@" >/dev/null
cmake --build build
