#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Korvel need,
# but only when something is missing, so repeated runs cost nothing.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-svg-dev
  qtkeychain-qt6-dev libgl-dev
  libqt6sql6-sqlite libsimdjson-dev nlohmann-json3-dev libsodium-dev libmicrohttpd-dev libbenchmark-dev
  fonts-wqy-microhei gnome-keyring libsecret-1-0
  clang libclang-rt-14-dev xvfb xauth at-spi2-core
)

# One query for the whole list: dpkg-query names each installed package once
# per architecture, and leaves out (with an error we do not need) the ones it
# has never heard of.
declare -A installed=()
while IFS=$'\t' read -r name status; do
  if [[ $status == "install ok installed" ]]; then
    installed[$name]=1
  fi
done < <(dpkg-query -W -f='${Package}\t${Status}\n' "${packages[@]}" 2>/dev/null || true)

missing=()
for p in "${packages[@]}"; do
  [[ -n ${installed[$p]:-} ]] || missing+=("$p")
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
