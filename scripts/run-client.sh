#!/usr/bin/env bash
# Builds Korvel, starts the local stand-in booking service and runs the client
# against it. Installs what is missing first. The demo data stays in
# ~/.local/share/korvel-service between runs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh"

build=${KORVEL_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target korvel korvel-service

data=${XDG_DATA_HOME:-$HOME/.local/share}/korvel-service
mkdir -p "$data"
"$build/service/korvel-service" --port 8765 --database "$data/demo.sqlite" &
service=$!
trap 'kill "$service" 2>/dev/null || true' EXIT

for _ in $(seq 50); do
  (exec 3<>/dev/tcp/127.0.0.1/8765) 2>/dev/null && break
  sleep 0.1
done
"$build/client/korvel"
