#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# zephran-cli results against its floor (bench/results_floor.cpp) on the same random cases,
# every one of which passes the checks: whole-process runs in turn, medians, on all cores and
# on one; the outputs compared byte for byte; peak memory at two sizes.
#   bench/results.sh ZEPHRAN-CLI RESULTS-FLOOR [CASES] [RUNS] [SMALL]
set -euo pipefail
cli=$1 floor=$2 cases=${3:-1000000} runs=${4:-5} small=${5:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$floor" --generate "$cases" >"$work/cases.csv"
"$floor" --generate "$small" >"$work/small.csv"

# Seconds of a run, and its peak memory in KiB, from GNU time.
run() { # command and its arguments
  local out=$work/time
  /usr/bin/time -f "%e %M" -o "$out" "$@" >"$work/out.csv" 2>/dev/null || true
  tail -n 1 "$out"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

"$cli" results "$work/cases.csv" >"$work/cli.csv"
"$floor" "$work/cases.csv" >"$work/floor.csv"
if cmp -s "$work/cli.csv" "$work/floor.csv"; then same=yes; else same=NO; fi

for cores in all one; do
  pin=()
  [ "$cores" = one ] && pin=(taskset -c 0)
  cs=() fs=()
  for _ in $(seq "$runs"); do # in turn, so that a slow moment hits both
    cs+=("$(run "${pin[@]}" "$cli" results "$work/cases.csv" | cut -d' ' -f1)")
    fs+=("$(run "${pin[@]}" "$floor" "$work/cases.csv" | cut -d' ' -f1)")
  done
  c=$(printf '%s\n' "${cs[@]}" | median)
  f=$(printf '%s\n' "${fs[@]}" | median)
  awk -v c="$c" -v f="$f" -v n="$cases" -v cores="$cores" -v runs="$runs" 'BEGIN {
    printf "   %d cases, %s core(s): zephran-cli results %.2f s, floor %.2f s (medians of %d)\n",
           n, cores, c, f, runs
    printf "ratio zephran-cli results / floor, %s core(s)   %.2f\n", cores, c / f }'
done
echo "   output byte for byte the floor's: $same"

big=$(run "$cli" results "$work/cases.csv" | cut -d' ' -f2)
little=$(run "$cli" results "$work/small.csv" | cut -d' ' -f2)
floorMem=$(run "$floor" "$work/cases.csv" | cut -d' ' -f2)
awk -v b="$big" -v l="$little" -v f="$floorMem" -v n="$cases" -v s="$small" 'BEGIN {
  printf "   peak memory: %.1f MiB at %d cases, %.1f MiB at %d; the floor %.1f MiB\n",
         b / 1024, n, l / 1024, s, f / 1024
  printf "ratio zephran-cli results peak memory, %d / %d cases   %.2f\n", n, s, b / l }'
