#!/usr/bin/env bash
# Peak memory against the memory budget (README.md, "Memory budget:"), one command: each
# hostile workbook case of tests/hostile_workbooks_e2e_test.cpp (written out full size by that
# test, LANGEXPORT_KEEP_HOSTILE) and the benchmark's large project with its .xlsx twin, each
# exported (and the large project checked) under /usr/bin/time -v with every loader count
# asked for. Per case and count: wall time, peak RSS, the largest workbook's kept content, the
# budget it gives, and whether the peak stayed within it. Not run in CI: it takes a minute or
# two and measures this machine.
#
# Usage: bench/memory.sh [--loaders "1 2 4 8"] [--tests-build DIR] [--tool PATH] [--no-hostile] [--no-bench]
#   --loaders LIST      loader counts (LANGEXPORT_LOADERS) to run each case with (default "1 2 4 8")
#   --tests-build DIR   a Release build with the tests, for the hostile cases' generator (default build)
#   --tool PATH         measure this binary instead of building build-bench/app/langexport
# Needs what bench/run.sh needs; uses its build folder and generated projects.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$ROOT/build-bench
DATA=$BUILD/bench-data
WORK=$BUILD/memory-work

loaders="1 2 4 8" tests_build=$ROOT/build tool= hostile=1 bench=1
while [ $# -gt 0 ]; do
  case $1 in
    --loaders) loaders=$2; shift ;;
    --tests-build) tests_build=$(realpath "$2"); shift ;;
    --tool) tool=$(realpath "$2"); shift ;;
    --no-hostile) hostile=0 ;;
    --no-bench) bench=0 ;;
    -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
    *) echo "unknown option: $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done
say() { printf '%s\n' "$*" >&2; }

mkdir -p "$WORK"
say "== build (Release, $BUILD)"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DLANGEXPORT_BENCH=ON -DLANGEXPORT_TESTS=OFF \
  -DLANGEXPORT_WERROR=OFF >"$WORK/configure.log" 2>&1 || { cat "$WORK/configure.log" >&2; exit 1; }
cmake --build "$BUILD" -j2 --target langexport langexport_genproject langexport_xlsx_twin langexport_kept_content \
  >"$WORK/build.log" 2>&1 || { tail -40 "$WORK/build.log" >&2; exit 1; }
[ -n "$tool" ] || tool=$BUILD/app/langexport
KEPT=$BUILD/bench/project/langexport_kept_content

# One line for a run of the tool in project $2 with $3 loaders: case, command, loaders, time,
# peak, kept, budget, verdict. $1 names the case; the rest are the tool's arguments.
measure() {
  local name=$1 dir=$2 count=$3 command=${4:-export} facts kept budget wall rss
  facts=$("$KEPT" "$dir")
  kept=$(sed -En 's/.*largest_kept=([0-9]+).*/\1/p' <<<"$facts")
  if [ "$command" = check ]; then
    budget=$(sed -En 's/.*budget_check=([0-9]+).*/\1/p' <<<"$facts")
  else
    budget=$(sed -En 's/.*budget_run=([0-9]+).*/\1/p' <<<"$facts")
  fi
  local args=()
  [ "$command" = check ] && args=(check)
  (cd "$dir" && LANGEXPORT_LOADERS=$count /usr/bin/time -v "$tool" "${args[@]}" >"$WORK/out.txt" 2>"$WORK/time.txt") || true
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$WORK/time.txt")
  rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$WORK/time.txt")
  awk -v n="$name" -v c="$command" -v l="$count" -v w="$wall" -v r="$rss" -v k="$kept" -v b="$budget" 'BEGIN {
    printf "%-48s %-6s %2s  %7.2f s  %8.1f MiB  kept %8.2f MiB  budget %8.1f MiB  %s\n",
      n, c, l, w, r / 1024, k / 1048576, b / 1048576, (r * 1024 <= b) ? "within" : "OVER" }'
}

printf '%-48s %-6s %2s  %9s  %12s  %18s  %19s\n' case cmd ld time "peak RSS" "largest kept" budget

if [ "$hostile" = 1 ]; then
  say "== hostile cases (generated full size by hostile_workbooks_e2e_test)"
  cmake --build "$tests_build" -j2 --target hostile_workbooks_e2e_test >>"$WORK/build.log" 2>&1 ||
    { tail -40 "$WORK/build.log" >&2; exit 1; }
  rm -rf "$WORK/hostile"
  mkdir -p "$WORK/hostile"
  LANGEXPORT_KEEP_HOSTILE=$WORK/hostile "$tests_build/tests/hostile_workbooks_e2e_test" >"$WORK/hostile.log" 2>&1 ||
    say "warning: the hostile cases' test failed here (see $WORK/hostile.log); measuring what it wrote"
  for dir in "$WORK"/hostile/*/; do
    for count in $loaders; do measure "$(basename "$dir")" "$dir" "$count"; done
  done
fi

if [ "$bench" = 1 ]; then
  GEN=$BUILD/bench/project/langexport_genproject
  large=$DATA/memory-large
  if [ ! -d "$large" ]; then
    say "== generate $large"
    "$GEN" --out "$large" --workbooks 72 --rows 2000 --seed 1 >"$large.genlog"
  fi
  [ -d "$large-xlsx" ] || "$BUILD/bench/project/langexport_xlsx_twin" "$large" "$large-xlsx" >"$large-xlsx.twinlog"
  for count in $loaders; do
    measure "bench large (XML Spreadsheet 2003)" "$large" "$count"
    measure "bench large (XML Spreadsheet 2003)" "$large" "$count" check
    measure "bench large (.xlsx twin)" "$large-xlsx" "$count"
  done
fi
