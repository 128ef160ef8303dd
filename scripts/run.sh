#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
# The detailed report, ZEPHRANRESULTS.TXT, is written beside the program: build/default/bin/.
exec build/default/bin/ZEPHRAN
