#!/usr/bin/env bash
# What writing the tables whole costs: this build's export against another commit's, side by
# side on the benchmark project, in alternating rounds (medians of wall time and peak memory),
# with the tables folder in three states before each run:
#   none      no tables (every table is new)
#   same      the tables of the previous run (nothing changes)
#   changed   every table with other text (every table is replaced)
#
# Usage: bench/tables.sh [--scale large|medium|small] [--runs N] [--ref-commit REV]
#   (default: large, 9 rounds, the reference is the commit before the tables were written whole)
# Needs what bench/run.sh needs; uses its build folder and generated projects.
#
# The new files are not forced to disk before they take the tables' places: here that cost
# 7-15 % of a run that writes every table (35 MB), over the 5 % that replacing tables whole
# may cost. A table stays whole through a killed run, a crash, a full disk and a second run;
# through a power cut it is as safe as the file system's own ordering of a rename over a file.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$ROOT/build-bench
DATA=$BUILD/bench-data
WORK=$BUILD/bench-work/tables

scale=large runs=9 ref_commit=99c59e0 seed=1
while [ $# -gt 0 ]; do
  case $1 in
    --scale) scale=$2; shift ;;
    --runs) runs=$2; shift ;;
    --ref-commit) ref_commit=$2; shift ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) echo "unknown option: $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done
case $scale in
  large) workbooks=72 rows=2000 ;;
  medium) workbooks=24 rows=2000 ;;
  small) workbooks=9 rows=1000 ;;
  *) echo "unknown scale: $scale" >&2; exit 2 ;;
esac
say() { printf '%s\n' "$*" >&2; }

mkdir -p "$WORK"
say "== build (Release, $BUILD)"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DLANGEXPORT_BENCH=ON -DLANGEXPORT_TESTS=OFF \
  -DLANGEXPORT_WERROR=OFF >"$WORK/configure.log" 2>&1 || { cat "$WORK/configure.log" >&2; exit 1; }
cmake --build "$BUILD" -j2 --target langexport langexport_genproject langexport_runstat >"$WORK/build.log" 2>&1 ||
  { tail -40 "$WORK/build.log" >&2; exit 1; }
GEN=$BUILD/bench/project/langexport_genproject
RUNSTAT=$BUILD/bench/project/langexport_runstat
NEW=$BUILD/app/langexport

ref_rev=$(git -C "$ROOT" rev-parse --short "$ref_commit")
REF=$BUILD/ref-$ref_rev/build/app/langexport
if [ ! -x "$REF" ]; then
  say "== build the reference tool from commit $ref_rev"
  rm -rf "$BUILD/ref-$ref_rev"
  mkdir -p "$BUILD/ref-$ref_rev/src"
  git -C "$ROOT" archive "$ref_rev" | tar -x -C "$BUILD/ref-$ref_rev/src"
  { cmake -S "$BUILD/ref-$ref_rev/src" -B "$BUILD/ref-$ref_rev/build" -DCMAKE_BUILD_TYPE=Release -DLANGEXPORT_TESTS=OFF &&
    cmake --build "$BUILD/ref-$ref_rev/build" -j2 --target langexport; } >"$WORK/ref-build.log" 2>&1 ||
    { tail -30 "$WORK/ref-build.log" >&2; exit 1; }
fi

# The same generated project as bench/run.sh (regenerated only when missing or stale).
project=$DATA/w$workbooks-r$rows-s$seed
stamp="$(sha256sum "$GEN" | cut -c1-16) $workbooks $rows $seed"
if [ ! -f "$project/.genstamp" ] || [ "$(cat "$project/.genstamp")" != "$stamp" ]; then
  say "== generate $project"
  rm -rf "$project"
  mkdir -p "$DATA"
  "$GEN" --out "$project" --workbooks "$workbooks" --rows "$rows" --seed "$seed" >"$project.genlog"
  echo "$stamp" >"$project/.genstamp"
fi
tables=$project/工具库文件/client_csv_config

# The tables as each build writes them (they may differ by design), and a changed twin of
# each (one more line at the top).
for tool in ref new; do
  bin=$REF
  [ $tool = new ] && bin=$NEW
  find "$tables" -type f -delete
  (cd "$project" && "$bin" >/dev/null 2>&1) || true
  rm -f "$tables/.langexport.lock"
  rm -rf "$WORK/$tool"
  mkdir -p "$WORK/$tool"
  cp -a "$tables" "$WORK/$tool/same"
  cp -a "$tables" "$WORK/$tool/changed"
  find "$WORK/$tool/changed" -name '*.csv' -exec sed -i '1a changed,line' {} +
done
table_bytes=$(find "$WORK/new/same" -name '*.csv' -printf '%s\n' | awk '{ s += $1 } END { print s }')

prepare() {  # tool state
  find "$tables" -type f -delete
  case $2 in
    same) cp -a "$WORK/$1/same/." "$tables/" ;;
    changed) cp -a "$WORK/$1/changed/." "$tables/" ;;
  esac
  sync -f "$project"
}
field() { sed -En "s/(^|.* )$1=([^ ]*).*/\2/p"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

say "== $runs alternating rounds on $project ($(find "$WORK/new/same" -name '*.csv' | wc -l) tables, $table_bytes bytes)"
for state in none same changed; do
  : >"$WORK/$state.ref" >"$WORK/$state.new"
done
for ((round = 0; round < runs; round++)); do
  for state in none same changed; do
    for tool in ref new; do
      bin=$REF
      [ $tool = new ] && bin=$NEW
      prepare $tool "$state"
      out=$("$RUNSTAT" --cwd "$project" --out "$WORK/stdout" --err "$WORK/stderr" -- "$bin")
      [ "$(field status <<<"$out")" = 0 ] || { say "$tool exited $(field status <<<"$out") ($state)"; cat "$WORK/stdout" >&2; exit 1; }
      echo "$(field wall_s <<<"$out") $(field maxrss_kb <<<"$out")" >>"$WORK/$state.$tool"
      # Both write the same tables.
      diff -r -x .langexport.lock "$tables" "$WORK/$tool/same" >/dev/null || { say "tables differ: $tool, $state"; exit 1; }
    done
  done
done

printf '%-8s %12s %12s %7s   %14s %14s\n' state "ref wall s" "new wall s" ratio "ref peak MiB" "new peak MiB"
for state in none same changed; do
  rw=$(cut -d' ' -f1 "$WORK/$state.ref" | median)
  nw=$(cut -d' ' -f1 "$WORK/$state.new" | median)
  rm_=$(cut -d' ' -f2 "$WORK/$state.ref" | median)
  nm=$(cut -d' ' -f2 "$WORK/$state.new" | median)
  awk -v s="$state" -v rw="$rw" -v nw="$nw" -v rm="$rm_" -v nm="$nm" \
    'BEGIN { printf "%-8s %12.3f %12.3f %7.3f   %14.2f %14.2f\n", s, rw, nw, nw / rw, rm / 1024, nm / 1024 }'
done
echo "reference: commit $ref_rev; new: $(git -C "$ROOT" rev-parse --short HEAD); medians of $runs rounds"
