#!/usr/bin/env bash
# Installs every Debian package the machine needs to build, run, test and benchmark.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  # build; lld links the test programs
  build-essential cmake ninja-build pkg-config lld
  # window toolkit, sound output, display mode; Qt's Wayland platform for Wayland desktops
  qt6-base-dev qt6-multimedia-dev libqt6opengl6-dev libgl-dev libxrandr-dev libx11-dev qt6-wayland
  # fonts the machine's face and pictures use
  fonts-comic-neue fonts-liberation2 fonts-noto-color-emoji fontconfig libfontconfig-dev
  # tests and benchmarks; python3 reads the player records' file as another INI reader;
  # clang's libFuzzer for the fuzz targets
  libgtest-dev libgmock-dev libbenchmark-dev python3 clang libclang-rt-14-dev
  # the odds program
  libcli11-dev nlohmann-json3-dev
  # runs the odds program's shards over one or many hosts (tools/odds/cluster/run-parallel.sh)
  parallel
  # the private display, sound device and session bus of each test run (scripts/private_session.sh:
  # Xvfb, pulseaudio, pactl, dbus-daemon); real input (xdotool), the sound tests' recordings of the
  # null sink (parec) and their measuring (sox); screenshots (import); a window manager for the
  # game brought back by a second start (openbox)
  xvfb xauth x11-xserver-utils imagemagick xdotool pulseaudio pulseaudio-utils sox dbus-daemon openbox
  # a Wayland compositor without a screen, and its X server, for the game on Wayland and XWayland;
  # the accessibility bus and a client of it, as a screen reader reads the game
  weston xwayland at-spi2-core python3-pyatspi
  # checking the desktop entry, the metainfo and the Debian package (cpack reads its files'
  # dependencies through dpkg-shlibdeps and the file command; lintian is Debian's own check)
  appstream desktop-file-utils dpkg-dev file lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
