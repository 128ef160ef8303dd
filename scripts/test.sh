#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal suite, the same suite
# under AddressSanitizer + UndefinedBehaviorSanitizer, and a bounded fuzzing run.
# ZEPHRAN_QUICK=1 runs the normal suite only.
set -euo pipefail
cd "$(dirname "$0")/.."

ZEPHRAN_DEV_TOOLS=1 scripts/install-deps.sh
jobs=$(nproc)

echo "== normal build and tests"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

if [ "${ZEPHRAN_QUICK:-0}" = 1 ]; then
  exit 0
fi

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== fuzzing"
scripts/fuzz.sh 30
