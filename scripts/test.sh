#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test: the normal suite, the same suite
# under AddressSanitizer + UndefinedBehaviorSanitizer, a release build with the validation tool
# and the benchmarks, and a bounded fuzzing run. Every build is made with ZEPHRAN_WERROR on (the
# ci presets): a compiler warning fails it. ZEPHRAN_QUICK=1 runs the normal suite only.
set -euo pipefail
cd "$(dirname "$0")/.."

# The quick run needs only what the normal suite needs; clang, valgrind and Google
# Benchmark serve the sanitizer, fuzzing and benchmark runs.
if [ "${ZEPHRAN_QUICK:-0}" = 1 ]; then
  ZEPHRAN_TEST_TOOLS=1 scripts/install-deps.sh
else
  ZEPHRAN_TEST_TOOLS=1 ZEPHRAN_DEV_TOOLS=1 scripts/install-deps.sh
fi
jobs=$(nproc)
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# Runs one ctest preset, keeping its closing line for the summary at the end.
run_ctest() {
  ctest --preset "$1" -j "$jobs" 2>&1 | tee -a "$log"
  return "${PIPESTATUS[0]}"
}

# One closing line for everything: "summary: N passed, N failed".
summary() {
  awk '/tests passed, .* tests failed out of/ { failed += $4; total += $NF }
       END { printf "summary: %d passed, %d failed\n", total - failed, failed }' "$log"
}

echo "== format"
scripts/check-format.sh

echo "== normal build and tests"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
run_ctest ci

if [ "${ZEPHRAN_QUICK:-0}" = 1 ]; then
  summary
  exit 0
fi

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
cmake --preset ci-asan >/dev/null
cmake --build --preset ci-asan -j "$jobs"
run_ctest ci-asan

echo "== release build with the validation tool and the benchmarks"
cmake --preset ci-release >/dev/null
cmake --build --preset ci-release -j "$jobs"

echo "== fuzzing"
ZEPHRAN_WERROR=ON scripts/fuzz.sh 30
summary
