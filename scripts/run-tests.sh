#!/usr/bin/env bash
# Builds everything and runs every test headless. Installs what is missing first.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh"

build=${KORVEL_BUILD_DIR:-$root/build}
jobs=$(nproc)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs"

# Every per-user file of the run (preferences, keyring) lives in a throw-away
# home. The credential store is a gnome-keyring on a private session bus,
# unlocked up front because it cannot prompt headless.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/runtime" "$scratch/data" "$scratch/config"
chmod 700 "$scratch/runtime"
export HOME="$scratch" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
       XDG_RUNTIME_DIR="$scratch/runtime" KORVEL_BUILD="$build" KORVEL_JOBS="$jobs"
unset DISPLAY WAYLAND_DISPLAY

dbus-run-session -- bash -c '
  set -e
  echo -n korvel-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  ctest --test-dir "$KORVEL_BUILD" --output-on-failure -j"$KORVEL_JOBS"
'

# The decoders under libFuzzer with sanitizers, for a bounded number of inputs.
if [[ -x "$root/fuzz/run-fuzzers.sh" ]]; then
  "$root/fuzz/run-fuzzers.sh"
fi
