#!/usr/bin/env bash
# Rebuilds every PNG under assets/images/ from make_images.cpp.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" | grep -v "^\[" || true
test -x "$build/make_images"
mkdir -p "$here/../images"
QT_QPA_PLATFORM=offscreen "$build/make_images" "$here/../images"
