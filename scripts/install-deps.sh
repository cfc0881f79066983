#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Korvel need,
# but only when something is missing, so repeated runs cost nothing.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-svg-dev
  qtkeychain-qt6-dev libgl-dev
  libqt6sql6-sqlite libsimdjson-dev nlohmann-json3-dev libsodium-dev libbenchmark-dev
  fonts-wqy-microhei gnome-keyring libsecret-1-0
  clang libclang-rt-14-dev xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
