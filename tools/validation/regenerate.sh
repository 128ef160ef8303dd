#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates docs/validation.md and its plots (docs/validation/*.png) from the committed
# code: builds the validation tool (in build/validation, or in the folder given as the first
# argument), writes the document and the curves, and draws the plots with gnuplot (Debian's
# gnuplot-nox; needed here only, not for CI).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/validation}

cmake -S . -B "$build" -G Ninja -DZEPHRAN_BUILD_TOOLS=ON \
      -DZEPHRAN_BUILD_GUI=OFF -DZEPHRAN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target zephran_validation
"$build"/bin/zephran_validation --write --plot-data "$build"/plot
if ! command -v gnuplot >/dev/null; then
  echo "gnuplot is missing (apt-get install gnuplot-nox): the plots were not redrawn" >&2
  exit 1
fi
gnuplot -e "datadir='docs/validation/data'; plotdir='$build/plot'; outdir='docs/validation'" \
        docs/validation/plots.gp
echo "wrote docs/validation/pressure.png, temperature.png and vessel-*.png"
