#!/usr/bin/env bash
# Installs what the build needs (as root) or says the one line to run (as a user).
set -euo pipefail
PACKAGES=(build-essential cmake pkg-config libgtest-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev libsqlite3-dev libssl-dev nlohmann-json3-dev liblua5.4-dev
  libcpp-httplib-dev fonts-dejavu-core xvfb openbox xdotool x11-utils libx11-dev libwebkit2gtk-4.1-dev
  libpixman-1-dev)  # pixman: for the side-by-side renderer bench only
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run this once, then try again:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
