#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for a bounded time.
# Usage: scripts/fuzz.sh [seconds per target]   (default 30)
# ZEPHRAN_WERROR=ON (as the test command sets it) fails the build on a compiler warning.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

ZEPHRAN_DEV_TOOLS=1 scripts/install-deps.sh
build=build/fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZEPHRAN_BUILD_FUZZERS=ON -DZEPHRAN_BUILD_GUI=OFF -DZEPHRAN_BUILD_TESTS=OFF \
  -DZEPHRAN_WERROR="${ZEPHRAN_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in numval commands vessel digits15 casefile; do
  work=$(mktemp -d)
  cp fuzz/corpus/$target/* "$work"/
  echo "fuzzing $target for ${seconds}s"
  set +e
  # One vessel run in the instrumented build can take a hundred times its 0.1 s of the
  # release build (a 600 bar, 36-tonne ideal gas with a conducting wall took 36 s): its
  # units get more time before they count as hung.
  unit=20
  [ "$target" = vessel ] && unit=90
  "$build/bin/fuzz_$target" -max_total_time="$seconds" -max_len=256 -timeout="$unit" \
    -print_final_stats=1 -artifact_prefix="$work/" "$work" >"$work.log" 2>&1
  rc=$?
  set -e
  grep -E 'stat::number_of_executed_units|Done' "$work.log" || true
  if [ $rc -ne 0 ]; then
    tail -n 60 "$work.log"
    echo "fuzz_$target found a fault; the input is kept in $work" >&2
    exit 1
  fi
  rm -f "$work.log"
  rm -rf "$work"
done
echo "fuzzing passed"
