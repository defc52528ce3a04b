#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test.
# Starts its own X display and silent sound device when none is there; then the same tests
# built with the address and undefined-behaviour checks (scripts/sanitize.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
# The machine's rules and the gamble's must build on a system without the window toolkit.
cmake -S . -B build-core -G Ninja -DVARLO_GUI=OFF -DVARLO_TESTS=OFF -DVARLO_BENCH=OFF -DVARLO_WERROR=ON >/dev/null
cmake --build build-core --target core gamble

cleanup=()
trap 'for pid in "${cleanup[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  export DISPLAY=:97
  Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/tmp/varlo-xvfb.log 2>&1 &
  cleanup+=($!)
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi

# A desktop session's message bus. Without one, every Qt program that shows a label asks D-Bus to
# start a bus of its own, forking inside a threaded process; under the address checks that child can
# hang for ever on the allocator's lock, and the program with it.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  { read -r address && read -r pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1) ||
    { echo "test.sh: could not start a session bus (dbus-daemon)" >&2; exit 1; }
  export DBUS_SESSION_BUS_ADDRESS=$address
  cleanup+=("$pid")
fi

if ! pactl info >/dev/null 2>&1; then
  pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
    -L "module-null-sink sink_name=null" -L "module-native-protocol-unix" >/tmp/varlo-pulse.log 2>&1 &
  cleanup+=($!)
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
fi

ctest --test-dir build --output-on-failure -j2

# Everything again with the address and undefined-behaviour checks, on the same display and sound device.
bash scripts/sanitize.sh
