#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
#   scripts/install-deps.sh        the packages of the normal build
#   scripts/install-deps.sh fuzz   only what scripts/fuzz.sh adds (clang, libFuzzer)
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang-format clang-tidy
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  nlohmann-json3-dev libsqlite3-dev libssl-dev openssl libcurl4-openssl-dev libzip-dev
  libcli11-dev libstb-dev libcpp-httplib-dev
  libsdl2-dev libsdl2-ttf-dev libimgui-dev fonts-dejavu-core libnotify-dev
  # Opened while the game runs (web requests, desktop reminders), not linked: named
  # here so that they are there whatever the -dev packages bring along.
  libcurl4 libnotify4
  xvfb xauth
)
if [ "${1:-}" = fuzz ]; then
  packages=(clang-14 libclang-rt-14-dev cmake ninja-build)
fi

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
