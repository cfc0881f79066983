#!/usr/bin/env bash
# Builds the libFuzzer targets in a separate clang build with sanitizers and
# runs each for a bounded number of inputs, starting from its seed corpus
# (fuzz/corpus/<name without "fuzz_">/). Fails on any crash or sanitizer report.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Next to the main build: $KORVEL_BUILD (set by scripts/run-tests.sh) or build/.
main_build=${KORVEL_BUILD:-$root/build}
build=${KORVEL_FUZZ_BUILD:-$(dirname "$main_build")/build-fuzz}
runs=${KORVEL_FUZZ_RUNS:-200000}
seconds=${KORVEL_FUZZ_SECONDS:-60}
# A fixed seed makes every run try the same inputs in the same order, so a run
# fails only on a fault it will find again; set another to explore further.
seed=${KORVEL_FUZZ_SEED:-1}
jobs=${KORVEL_JOBS:-$(nproc)}

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DKORVEL_BUILD_FUZZERS=ON -DKORVEL_BUILD_TESTS=OFF -DKORVEL_BUILD_BENCHMARKS=OFF >/dev/null
mkdir -p "$build/fuzz"
if ! cmake --build "$build" --target korvel_fuzzers -j"$jobs" >"$build/fuzz/build.log" 2>&1; then
  tail -n 40 "$build/fuzz/build.log"
  echo "FAILED: building the fuzz targets (log: $build/fuzz/build.log)"
  exit 1
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen

status=0
for fuzzer in "$build"/fuzz/fuzz_*; do
  [[ -x $fuzzer && -f $fuzzer ]] || continue
  name=$(basename "$fuzzer")
  seeds="$root/fuzz/corpus/${name#fuzz_}"
  # Inputs found on the way go to a scratch folder; the shipped seeds stay as they are.
  work=$(mktemp -d)
  artifacts=$build/fuzz/artifacts/$name
  mkdir -p "$artifacts"
  corpus=("$work")
  [[ -d $seeds ]] && corpus+=("$seeds")
  echo "== $name: $runs runs (at most ${seconds}s)"
  if ! "$fuzzer" -seed="$seed" -runs="$runs" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
       -print_final_stats=1 -artifact_prefix="$artifacts/" "${corpus[@]}" \
       >"$build/fuzz/$name.log" 2>&1; then
    echo "FAILED: $name (log: $build/fuzz/$name.log, inputs: $artifacts/)"
    tail -n 60 "$build/fuzz/$name.log"
    status=1
  elif grep -qE "runtime error:|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)" "$build/fuzz/$name.log"; then
    echo "FAILED: $name reported a sanitizer error (log: $build/fuzz/$name.log)"
    grep -m 5 -E "runtime error:|ERROR:" "$build/fuzz/$name.log"
    status=1
  else
    grep -E "^stat::number_of_executed_units|^Done" "$build/fuzz/$name.log" | head -2
  fi
  rm -rf "$work"
done
exit $status
