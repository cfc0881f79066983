#!/usr/bin/env bash
# Cold start of korvel to the first painted frame of the sign-in screen.
# Each run starts the program afresh in a throw-away home (nothing stored, so
# the sign-in route shows) and takes the time from just before the launch to
# the moment the program reports its first painted frame; the median of the
# runs is printed last.
#
#   benchmarks/cold_start.sh [path/to/korvel] [runs]
# Environment: KORVEL_BUILD_DIR (default build/), QT_QPA_PLATFORM (default offscreen).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
binary=${1:-${KORVEL_BUILD_DIR:-$root/build}/client/korvel}
runs=${2:-9}
[[ -x "$binary" ]] || { echo "no korvel binary at $binary (build first)" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen:configfile=$root/tests/support/screen.json}
export QT_QPA_FONTDIR=${QT_QPA_FONTDIR:-/usr/share/fonts}
# Benchmark seam: korvel prints "first-frame-ns <wall clock>" and quits.
export KORVEL_BENCH_FIRST_FRAME=1

times=()
for ((i = 1; i <= runs; ++i)); do
    home="$scratch/run$i"
    mkdir -p "$home/runtime" "$home/config" "$home/data"
    chmod 700 "$home/runtime"
    start=$(date +%s%N)
    out=$(HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
          XDG_RUNTIME_DIR="$home/runtime" timeout 30 "$binary" 2>/dev/null || true)
    frame=$(sed -n 's/^first-frame-ns \([0-9]*\)$/\1/p' <<<"$out")
    [[ -n "$frame" ]] || { echo "run $i: korvel reported no first frame" >&2; exit 1; }
    ms=$(( (frame - start) / 1000000 ))
    times+=("$ms")
    echo "run $i: ${ms} ms"
done

median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : int((a[NR/2]+a[NR/2+1])/2)}')
echo "cold start to first frame, median of $runs: ${median} ms"
