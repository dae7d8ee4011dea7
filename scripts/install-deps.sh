#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the demo and the package check need
# (dpkg-dev and file: the package's dependencies from the built programs; lintian and
# desktop-file-utils: the package check; openbox and x11-utils: the window manager of the
# keys-only test and its start check).
# Idempotent: only what is missing is installed.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config ccache
  libsqlite3-dev libcurl4-openssl-dev
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libqt6svg6 fonts-dejavu-core
  libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev libxdo-dev libeigen3-dev
  xvfb xauth xdotool openbox x11-utils imagemagick curl
  clang-format
  dpkg-dev file lintian desktop-file-utils
  sqlite3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
