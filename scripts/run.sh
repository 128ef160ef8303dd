#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the programs and starts ZEPHRAN.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --preset default >/dev/null
# The three programs, not the tests: ZEPHRAN, the units converter MEZURIX it starts from its
# UNITS menu, and zephran-cli, the same calculations from the command line (with
# zephran-cli-sheet, which paints its --sheet). All land in build/default/bin/. CMAKE_BUILD_PARALLEL_LEVEL sets the number of jobs (all cores by default).
cmake --build --preset default -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
  --target zephran_app mezurix zephran_cli zephran_cli_sheet
echo "built: build/default/bin/ZEPHRAN, build/default/bin/MEZURIX, build/default/bin/zephran-cli"
# The detailed report, ZEPHRANRESULTS.TXT, is written beside the program: build/default/bin/.
exec build/default/bin/ZEPHRAN
