#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A study run through GNU parallel in pieces, as on several machines, gives byte for byte the
# output of the whole study run at once: every input row one output row in input order, the
# header written once. Exit 77 (skipped) where GNU parallel is not installed.
#   parallel_split.sh ZEPHRAN-CLI
set -euo pipefail
cli=$1
command -v parallel >/dev/null || { echo "GNU parallel is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 30000 cases with a column of the user's own: most run, some are refused, a few are malformed.
awk 'BEGIN {
  srand(7)
  print "case,k,hole_in,volume_m3,pressure_kgf_cm2_g,temperature_c,molecular_weight,elapsed_min"
  for (i = 1; i <= 30000; i++) {
    if (i % 997 == 0) { printf "\"V-%d, short\",1.4,1\n", i; continue }
    k = i % 101 == 0 ? 1 : 1.1 + 0.57 * rand()
    printf "V-%d,%.4g,%.3g,%.4g,%.3g,%.3g,%.3g,%.3g\n", i, k, 0.1 + 3.9 * rand(),
           1 + 499 * rand(), 1 + 99 * rand(), -20 + 220 * rand(), 2 + 58 * rand(), 3 * rand()
  }
}' >"$work/study.csv"

"$cli" results "$work/study.csv" >"$work/whole.csv" 2>/dev/null || [ $? -eq 1 ]
# Pieces of 1000 rows, each with the header; the first piece's output keeps its header.
parallel --pipe --header : --keep-order -N 1000 -j 4 \
  "'$cli' results - 2>/dev/null | if [ {#} -eq 1 ]; then cat; else tail -n +2; fi" \
  <"$work/study.csv" >"$work/split.csv" || true

rows=$(($(wc -l <"$work/whole.csv") - 1))
[ "$rows" -eq 30000 ] || { echo "whole run: $rows rows, not 30000"; exit 1; }
if ! cmp "$work/whole.csv" "$work/split.csv"; then
  diff "$work/whole.csv" "$work/split.csv" | head -5
  exit 1
fi
echo "30000 cases in 30 pieces: the same bytes as the whole run"
