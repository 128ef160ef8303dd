#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# zephran-cli vessel on a study of random cases (the mix of scripts/bench.sh: four gases and
# the default, lumped and conducting walls, flat and elliptical heads), pinned in turn to the
# first T CPUs for each T of the list (taskset), so that the program works on T threads as it
# would on a machine of T CPUs; the time of each run, the outputs compared byte for byte, and
# the speed-up of each count over the first. With SLOW, every SLOW-th case has a wall of
# 1e-5 mm, whose run takes about a second (some 250 times an average case's).
#   bench/study.sh ZEPHRAN-CLI [CASES] [T,T,...] [SLOW]   e.g. bench/study.sh zephran-cli 100000 1,15
set -euo pipefail
cli=$1 cases=${2:-100000} list=${3:-1,$(nproc)} slow=${4:-0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v n="$cases" -v slow="$slow" 'BEGIN {
  srand(2)
  print "k,hole,volume,pressure,temperature,molecular-weight,gas,wall-thickness,heads"
  split("nitrogen methane air hydrogen", gas, " ")
  for (i = 0; i < n; i++)
    printf "1.4,%.3g,%.4g,%.3g,%.3g,28,%s,%.3g,%s\n", 0.2 + 1.8 * rand(), 1 + 99 * rand(),
           5 + 145 * rand(), 0 + 40 * rand(), (i % 5 == 4) ? "" : gas[1 + i % 4],
           (slow > 0 && i % slow == slow - 1) ? 1e-5 : 5 + 25 * rand(),
           (i % 2) ? "flat" : "elliptical"
}' >"$work/cases.csv"

first= same=yes
for t in ${list//,/ }; do
  t0=$(date +%s%N)
  taskset -c "0-$((t - 1))" "$cli" vessel "$work/cases.csv" >"$work/out-$t.csv" || [ $? -eq 1 ]
  t1=$(date +%s%N)
  s=$(awk -v ns="$((t1 - t0))" 'BEGIN { printf "%.2f", ns / 1e9 }')
  [ -z "$first" ] && first=$t firstS=$s
  cmp -s "$work/out-$first.csv" "$work/out-$t.csv" || same=NO
  awk -v n="$cases" -v t="$t" -v s="$s" -v f="$firstS" -v ft="$first" 'BEGIN {
    printf "   %d cases on %d CPU(s): %.2f s, %.2f times as fast as on %d\n", n, t, s, f / s, ft }'
done
echo "   output byte for byte the same on every count: $same"
awk -v f="$firstS" -v s="$s" -v t="$t" -v ft="$first" \
  'BEGIN { printf "ratio zephran-cli vessel study, %d CPU(s) / %d CPUs (goal at least 12 on 15)   %.2f\n", ft, t, f / s }'
