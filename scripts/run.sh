#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --preset default >/dev/null
# Only the two programs, not the tests: the window appears as soon as they are built.
cmake --build --preset default -j "$(nproc)" --target zephran_app mezurix
# The detailed report, ZEPHRANRESULTS.TXT, is written beside the program: build/default/bin/.
exec build/default/bin/ZEPHRAN
