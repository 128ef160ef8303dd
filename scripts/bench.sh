#!/usr/bin/env bash
# Builds and runs the benchmarks; prints one line per ratio (and the report's peak memory).
# Ratios are measured in one run so that the machine's speed cancels out.
set -euo pipefail
cd "$(dirname "$0")/.."

ZEPHRAN_DEV_TOOLS=1 scripts/install-deps.sh
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZEPHRAN_BUILD_BENCHMARKS=ON -DZEPHRAN_BUILD_GUI=ON -DZEPHRAN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

echo "== number forms and the results command"
"$build/bin/bench_core" --benchmark_min_time=0.5 --benchmark_color=false | grep '^ratio'

echo "== detailed report of about a million rows"
report=$("$build/bin/bench_report")
echo "$report" | grep -v '^ratio' | sed 's/^/   /'
echo "$report" | grep '^ratio'

echo "== zephran-cli results: a million cases of a CSV file on all $(nproc) cores"
cases=$(mktemp -d)
awk 'BEGIN {
  srand(1)
  print "k,hole_in,volume_m3,pressure_kgf_cm2_g,temperature_c,molecular_weight,elapsed_min"
  for (i = 0; i < 1000000; i++)
    printf "%.3g,%.3g,%.4g,%.3g,%.3g,%.3g,%.3g\n", 1.1 + 0.57 * rand(), 0.1 + 3.9 * rand(),
           1 + 499 * rand(), 1 + 99 * rand(), -20 + 220 * rand(), 2 + 58 * rand(), 3 * rand()
}' >"$cases/cases.csv"
t0=$(date +%s%N)
# Exit status 1: some of the random cases are refused by the elapsed-time check.
"$build/bin/zephran-cli" results "$cases/cases.csv" >"$cases/results.csv" || [ $? -eq 1 ]
t1=$(date +%s%N)
rows=$(($(wc -l <"$cases/results.csv") - 1))
rm -rf "$cases"
echo "   $rows cases in $(( (t1 - t0) / 1000000 )) ms"
awk -v n="$rows" -v ns="$((t1 - t0))" \
  'BEGIN { printf "ratio zephran-cli results cases per second / 100000 goal   %.2f\n", n / (ns / 1e9) / 1e5 }'

echo "== start-up under Xvfb: launch to window shown"
display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display QT_QPA_PLATFORM=xcb

# Milliseconds from launch until a visible window titled $2 exists; the program is then ended.
shown_ms() {
  local t0 t1 pid
  t0=$(date +%s%N)
  "$1" >/dev/null 2>&1 &
  pid=$!
  # Polled by hand: xdotool's own --sync waits half a second between looks.
  local tries=0
  until xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 3000 ]; then echo "no window $2 from $1" >&2; exit 1; fi
  done
  t1=$(date +%s%N)
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  echo $(( (t1 - t0) / 1000000 ))
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

runs=9
zephran=$(for _ in $(seq $runs); do shown_ms "$build/bin/ZEPHRAN" ZEPHRAN; done | median)
minimal=$(for _ in $(seq $runs); do shown_ms "$build/bin/bench_minimal_qt" MINIMAL; done | median)
echo "   ZEPHRAN start window shown after ${zephran} ms, minimal Qt window after ${minimal} ms (medians of $runs)"
awk -v a="$zephran" -v b="$minimal" 'BEGIN { printf "ratio start-up ZEPHRAN / minimal Qt window   %.2f\n", a / b }'
