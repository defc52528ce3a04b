#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test.
# Runs them on an X display, silent sound device and session bus of its own, shared with no other
# run (scripts/private_session.sh); then the same tests built with the address and
# undefined-behaviour checks (scripts/sanitize.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
# The machine's rules, the double-up's among them, must build on a system without the window toolkit.
cmake -S . -B build-core -G Ninja -DVARLO_GUI=OFF -DVARLO_TESTS=OFF -DVARLO_BENCH=OFF -DVARLO_WERROR=ON >/dev/null
cmake --build build-core --target core

# An X display, sound device and session bus of this run's own, gone when it ends.
source scripts/private_session.sh

ctest --test-dir build --output-on-failure -j2

# Everything again with the address and undefined-behaviour checks, on the same display and sound device.
bash scripts/sanitize.sh
