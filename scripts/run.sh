#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
if [ ! -x build/default/bin/ZEPHRAN ]; then
  echo "The windows are not built yet: only the calculation core and its tests exist." >&2
  exit 1
fi
exec build/default/bin/ZEPHRAN
