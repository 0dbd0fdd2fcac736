#!/usr/bin/env bash
# Whole-run benchmark of langexport, one command:
#   builds (Release, into build-bench), generates the benchmark projects (cached),
#   warms the file cache, then for the same input files in one run measures the
#   tool's whole run, a pugixml parse of the same files and a read-into-memory
#   floor, peak memory, callgrind instructions per input byte, cost at 1x/2x/4x
#   workbooks and rows, and checks the tables against a saved reference.
#   Then the export and `langexport check` against `cat` of the same input files, in
#   alternating rounds (medians): with a warm page cache, and with the page cache
#   dropped before every run when this user may drop it. And `check` against the export
#   itself, in alternating rounds (medians).
#   Then the .xlsx twin of the same project (the same texts, as Excel saves them): its export
#   against the XML Spreadsheet 2003 export and against inflating its parts on one core, the
#   same for a project of one large workbook, both again confined to two processors (taskset),
#   the twins as SheetJS and as openpyxl's write-only mode lay out their texts, the general
#   readers reading every cell of a smaller twin in two layouts against langexport, peak memory,
#   instructions per inflated byte, and its tables against the XML twin's.
#   Then both exports confined (taskset) to each count of processors asked for, and the goals,
#   one summary line each with the measured figure.
#
# Usage: bench/run.sh [options]
#   --scale large|medium|small   main project (default large: ~297 MB read, 72 workbooks)
#   --runs N                     timed rounds, best taken (default 5)
#   --callgrind-scale S|none     project for the instruction count (default: --scale)
#   --no-callgrind               skip every callgrind run
#   --no-linearity               skip the 1x/2x/4x table
#   --no-cat                     skip the tool/cat ratios (warm and cold)
#   --save-reference             keep this build's tables as the reference for later runs
#   --ref-commit REV             make the reference with the tool built from commit REV
#                                (exported with git archive into build-bench/ref-REV; the work tree is untouched)
#   --tool PATH                  measure this binary instead of building build-bench/app/langexport
#   --seed N                     generator seed (default 1)
#   --check-expected             also compare the tables with bench/project/expected_tables.py
#                                (an independent Python/expat rendering; ~40 s on the large project)
#   --profile                    show where the tool's instructions go (callgrind_annotate, top functions)
#   --no-xlsx                    skip the .xlsx twin
#   --xlsx-only                  measure the .xlsx twin alone (with the XML export it is compared with)
#   --baseline-scale S,...|none  projects whose twins the general readers read (default small; they are
#                                slow; "one" is the one large workbook)
#   --cores N,N,...              processor counts for the taskset rounds (default: the processors this
#                                process may use; counts above them are skipped with a line saying so)
#   --no-cores                   skip the taskset rounds
#   --install-peers              install the general readers that are missing (Debian packages and npm;
#                                never in CI): python3-openpyxl, xlsx2csv, golang-go + tealeg/xlsx, npm xlsx, exceljs
# Environment:
#   REF_BIN=PATH   make the reference tables with this (older) binary first, then compare
#   CG_TIMEOUT=S   give up a callgrind run after S seconds (default 900)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$ROOT/build-bench
DATA=$BUILD/bench-data
WORK=$BUILD/bench-work
REFROOT=$BUILD/bench-ref

scale=large runs=5 cgscale= callgrind=1 linearity=1 cat_baseline=1 save_ref=0 tool= seed=1 ref_commit= profile=0 check_expected=0
xlsx=1 xlsx_only=0 basescale=small cores= cores_section=1 install_peers=0
while [ $# -gt 0 ]; do
  case $1 in
    --scale) scale=$2; shift ;;
    --runs) runs=$2; shift ;;
    --callgrind-scale) cgscale=$2; shift ;;
    --no-callgrind) callgrind=0 ;;
    --no-linearity) linearity=0 ;;
    --no-cat) cat_baseline=0 ;;
    --save-reference) save_ref=1 ;;
    --ref-commit) ref_commit=$2; shift ;;
    --profile) profile=1 ;;
    --check-expected) check_expected=1 ;;
    --no-xlsx) xlsx=0 ;;
    --xlsx-only) xlsx_only=1 linearity=0 ;;
    --baseline-scale) basescale=$2; shift ;;
    --cores) cores=$2; shift ;;
    --no-cores) cores_section=0 ;;
    --install-peers) install_peers=1 ;;
    --tool) tool=$(realpath "$2"); shift ;;
    --seed) seed=$2; shift ;;
    -h|--help) sed -n '2,47p' "$0"; exit 0 ;;
    *) echo "unknown option: $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done
[ -n "$cgscale" ] || cgscale=$scale
[ "$callgrind" = 1 ] || cgscale=none
CG_TIMEOUT=${CG_TIMEOUT:-900}

say() { printf '%s\n' "$*" >&2; }
# Workbooks and rows of each named scale (kept in step with the generator's --size presets).
scale_args() {
  case $1 in
    large) echo "72 2000" ;;
    medium) echo "24 2000" ;;
    small) echo "9 1000" ;;
    one) echo "1 60000" ;;  # the one large workbook of the .xlsx rounds
    *) say "unknown scale: $1"; exit 2 ;;
  esac
}
calc() { awk "BEGIN { printf \"$1\", $2 }"; }
verdict() { awk -v v="$1" -v l="$2" 'BEGIN { print (v <= l) ? "met" : "NOT MET" }'; }
# The goals' summary lines, gathered as the figures are measured and printed at the end.
goal_rows=()
goal() {  # what figure <=|>= limit [note]
  local ok
  ok=$(awk -v v="$2" -v o="$3" -v l="$4" 'BEGIN { print ((o == "<=" && v <= l) || (o == ">=" && v >= l)) ? "met" : "NOT MET" }')
  goal_rows+=("$(printf '  %-72s %8s   goal %s %s: %s%s' "$1" "$2" "$3" "$4" "$ok" "${5:+   ($5)}")")
}
goal_unmeasured() { goal_rows+=("$(printf '  %-72s not measured: %s' "$1" "$2")"); }

# ---------------------------------------------------------------- build
mkdir -p "$WORK"
say "== build (Release, $BUILD)"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DLANGEXPORT_BENCH=ON -DLANGEXPORT_TESTS=OFF \
  -DLANGEXPORT_WERROR=OFF >"$WORK/configure.log" 2>&1 || { cat "$WORK/configure.log" >&2; exit 1; }
cmake --build "$BUILD" -j2 --target langexport_genproject langexport_pugixml_baseline langexport_runstat \
  >"$WORK/build.log" 2>&1 || { tail -40 "$WORK/build.log" >&2; exit 1; }
BIN=$BUILD/bench/project
GEN=$BIN/langexport_genproject
BASE=$BIN/langexport_pugixml_baseline
RUNSTAT=$BIN/langexport_runstat
# shellcheck source=bench/xlsx_twin.sh
. "$ROOT/bench/xlsx_twin.sh"
# shellcheck source=bench/peers.sh
. "$ROOT/bench/peers.sh"
# shellcheck source=bench/cores.sh
. "$ROOT/bench/cores.sh"
[ "$xlsx" = 0 ] && [ "$xlsx_only" = 0 ] || xlsx_build
tool_note=
if [ -z "$tool" ]; then
  tool=$BUILD/app/langexport
  if ! cmake --build "$BUILD" -j2 --target langexport >>"$WORK/build.log" 2>&1; then
    [ -x "$tool" ] || { tail -40 "$WORK/build.log" >&2; say "langexport does not build"; exit 1; }
    tool_note=" (BUILD FAILED: measuring the previous binary; see $WORK/build.log)"
    say "warning: langexport does not build; using the binary left from an earlier build"
  fi
  rev=$(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo unknown)
  if [ -n "$(git -C "$ROOT" status --porcelain -- app workbook config export platform CMakeLists.txt 2>/dev/null)" ]; then
    rev="$rev + uncommitted changes"
  fi
  tool_desc="build-bench/app/langexport at $rev$tool_note"
else
  tool_desc=$tool
fi

if [ -n "$ref_commit" ]; then
  ref_rev=$(git -C "$ROOT" rev-parse --short "$ref_commit")
  ref_src=$BUILD/ref-$ref_rev/src
  if [ ! -x "$BUILD/ref-$ref_rev/build/app/langexport" ]; then
    say "== build the reference tool from commit $ref_rev"
    rm -rf "$BUILD/ref-$ref_rev"
    mkdir -p "$ref_src"
    git -C "$ROOT" archive "$ref_rev" | tar -x -C "$ref_src"
    { cmake -S "$ref_src" -B "$BUILD/ref-$ref_rev/build" -DCMAKE_BUILD_TYPE=Release -DLANGEXPORT_TESTS=OFF &&
      cmake --build "$BUILD/ref-$ref_rev/build" -j2 --target langexport; } >"$WORK/ref-build.log" 2>&1 ||
      { tail -30 "$WORK/ref-build.log" >&2; say "the reference commit does not build"; exit 1; }
  fi
  REF_BIN=$BUILD/ref-$ref_rev/build/app/langexport
  ref_label="commit $ref_rev"
fi

# ---------------------------------------------------------------- projects
# A project is regenerated only when missing or made by another generator or options.
gen_hash=$(sha256sum "$GEN" | cut -c1-16)
project_dir() { echo "$DATA/w$1-r$2-s$seed"; }
ensure_project() {  # workbooks rows
  local dir stamp
  dir=$(project_dir "$1" "$2")
  stamp="$gen_hash $1 $2 $seed"
  if [ -f "$dir/.genstamp" ] && [ "$(cat "$dir/.genstamp")" = "$stamp" ]; then return; fi
  say "== generate $dir"
  rm -rf "$dir"
  mkdir -p "$DATA"
  "$GEN" --out "$dir" --workbooks "$1" --rows "$2" --seed "$seed" >"$dir.genlog"
  echo "$stamp" >"$dir/.genstamp"
}
# Deleting frees blocks, and on a file system mounted with discard the freeing is done
# at the next journal commit: sync so that it is not done inside the next timed run.
clear_tables() { find "$1/工具库文件/client_csv_config" -type f -delete; sync -f "$1"; }
# Input bytes and the largest file among those a run reads (mapping workbook + selected workbooks).
input_stats() { "$BASE" --list "$1" | awk -F'\t' '{ s += $1; if ($1 > m) m = $1; n++ } END { print s, m, n }'; }
warm() { "$BASE" --read-only --all "$1" >/dev/null; }
field() { sed -En "s/(^|.* )$1=([^ ]*).*/\2/p"; }

# A command every measured run goes under (the per-core rounds set taskset here); empty otherwise.
pin=()
run_tool() {  # dir tool tag [args] -> "wall maxrss_kb status cpu sys minflt"
  local out
  out=$("$RUNSTAT" --cwd "$1" --out "$WORK/$3.stdout" --err "$WORK/$3.stderr" -- "${pin[@]}" "$2" "${@:4}")
  echo "$(field wall_s <<<"$out") $(field maxrss_kb <<<"$out") $(field status <<<"$out")" \
    "$(awk -v u="$(field user_s <<<"$out")" -v s="$(field sys_s <<<"$out")" 'BEGIN { print u + s }')" \
    "$(field sys_s <<<"$out") $(field minflt <<<"$out")"
}
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
callgrind_ir() {  # dir program [args] -> instructions, or "timeout"/"failed"
  local dir=$1 cg=$WORK/callgrind.out; shift
  rm -f "$cg"
  if ! (cd "$dir" && timeout "$CG_TIMEOUT" valgrind --tool=callgrind --callgrind-out-file="$cg" \
        --log-file="$WORK/callgrind.log" "$@" >"$WORK/cg.stdout" 2>"$WORK/cg.stderr"); then
    [ -s "$cg" ] || { echo failed; return; }
  fi
  local ir
  ir=$(awk '/^summary:/ { print $2; exit }' "$cg")
  echo "${ir:-failed}"
}
have_valgrind() { command -v valgrind >/dev/null; }

read -r mw mr <<<"$(scale_args "$scale")"
ensure_project "$mw" "$mr"
MAIN=$(project_dir "$mw" "$mr")
if [ "$cgscale" != none ]; then
  read -r cw cr <<<"$(scale_args "$cgscale")"
  ensure_project "$cw" "$cr"
  CGDIR=$(project_dir "$cw" "$cr")
fi
lin_names=(1x 2x-workbooks 4x-workbooks 2x-rows 4x-rows)
read -r lw lr <<<"$(scale_args small)"
lin_w=("$lw" $((2 * lw)) $((4 * lw)) "$lw" "$lw")
lin_r=("$lr" "$lr" "$lr" $((2 * lr)) $((4 * lr)))
if [ "$linearity" = 1 ]; then
  for i in 0 1 2 3 4; do ensure_project "${lin_w[$i]}" "${lin_r[$i]}"; done
fi

# The goals' lines, and beside them the figures the goals were set against.
goals_summary() {
  local budget mib
  echo
  echo "================ goals ================"
  echo "machine         $(nproc) processors this process may use, $(grep -c ^processor /proc/cpuinfo) online"
  [ ${#goal_rows[@]} -eq 0 ] || printf '%s\n' "${goal_rows[@]}"
  if [[ ${ir_main:-} =~ ^[0-9]+$ ]]; then
    printf '  %-72s %8s   was 4.8\n' "instructions per input byte, XML ($cgscale project)" "$(calc %.2f "$ir_main/$cg_bytes")"
  fi
  if [[ ${x_ir:-} =~ ^[0-9]+$ ]]; then
    printf '  %-72s %8s   was 12.2\n' "instructions per inflated byte, .xlsx in Excel's layout ($cgscale)" "$(calc %.2f "$x_ir/$x_cg_bytes")"
  fi
  if [[ ${x_str_ir:-} =~ ^[0-9]+$ ]]; then
    printf '  %-72s %8s   was 48.6\n' "instructions per inflated byte, .xlsx $(layout_label "$(sheetjs_layout)") ($cgscale)" "$(calc %.2f "$x_str_ir/$x_str_bytes")"
  fi
  [ "$cgscale" != none ] || echo "  instructions per byte: not measured (--no-callgrind)"
  budget=$(grep -m1 '^Memory budget:' "$ROOT/README.md" 2>/dev/null || true)
  mib=$(grep -oE '[0-9]+(\.[0-9]+)? *MiB' <<<"$budget" | head -1 | grep -oE '^[0-9.]+' || true)
  local what peak
  for what in "XML project:${peak_kb:-}" ".xlsx project:${x_peak:-}" "taskset rounds:${cores_peak:-}"; do
    peak=${what#*:}
    [ -n "$peak" ] && [ "$peak" != 0 ] || continue
    peak=$(calc %.1f "$peak/1024")
    if [ -n "$mib" ]; then
      goal "peak memory, ${what%%:*} (MiB)" "$peak" "<=" "$mib" "budget from README.md: $budget"
      printf '%s\n' "${goal_rows[-1]}"
    else
      printf '  %-72s %8s   budget: not stated\n' "peak memory, ${what%%:*} (MiB)" "$peak"
    fi
  done
  echo "======================================="
}

if [ "$xlsx_only" = 1 ]; then
  xlsx_measure
  xlsx_summary | tee "$WORK/summary-xlsx.txt"
  goals_summary | tee -a "$WORK/summary-xlsx.txt"
  exit 0
fi

# ---------------------------------------------------------------- reference tables
REFDIR=$REFROOT/$(basename "$MAIN")
save_reference() {  # tag description
  rm -rf "$REFDIR"
  mkdir -p "$REFDIR"
  cp -r "$MAIN/工具库文件/client_csv_config" "$REFDIR/tables"
  cp "$WORK/$1.stdout" "$REFDIR/stdout"
  tail -n +2 "$WORK/$1.stderr" >"$REFDIR/stderr-after-start-line"
  echo "$2" >"$REFDIR/source"
}
ref_note=
if [ -n "${REF_BIN:-}" ]; then
  say "== reference tables from $REF_BIN"
  warm "$MAIN"
  clear_tables "$MAIN"
  run_tool "$MAIN" "$(realpath "$REF_BIN")" ref >/dev/null
  save_reference ref "${ref_label:-REF_BIN=$REF_BIN} ($(date -u +%FT%TZ))"
  ref_note="reference made in this run by ${ref_label:-REF_BIN=$REF_BIN}"
fi

# ---------------------------------------------------------------- main measurement
read -r in_bytes largest in_files <<<"$(input_stats "$MAIN")"
say "== warm the file cache"
warm "$MAIN"
clear_tables "$MAIN"
say "== measure: $runs rounds of tool, pugixml parse, read floor ($(calc %.1f "$in_bytes/1e6") MB)"
load_before=$(cut -d' ' -f1 /proc/loadavg)
best_tool= best_parse= best_kept= best_read= cpu_tool= cpu_parse= cpu_kept= cpu_read= peak_kb=0 tool_status=
best_over= 
for i in $(seq "$runs"); do
  # Timed from an empty output folder: cutting back old tables costs the file system
  # more than the tool (on this ext4, mounted with discard, ~4 ms a table), so that
  # case is timed on its own right after.
  clear_tables "$MAIN"
  read -r w kb st c sy faults < <(run_tool "$MAIN" "$tool" main)
  sync -f "$MAIN"
  read -r wo kbo _ _ _ _ < <(run_tool "$MAIN" "$tool" over)
  best_over=$(min "$best_over" "$wo")
  [ "$kbo" -gt "$kb" ] && kb=$kbo
  po=$("$BASE" "$MAIN")
  ko=$("$BASE" --keep-heap "$MAIN")
  ro=$("$BASE" --read-only "$MAIN")
  p=$(field seconds <<<"$po") k=$(field seconds <<<"$ko") r=$(field seconds <<<"$ro")
  say "   round $i: tool $w s (over old tables $wo s; cpu $c s, peak $((kb / 1024)) MiB, exit $st), pugixml $p s, kept heap $k s, read $r s"
  best_tool=$(min "$best_tool" "$w") cpu_tool=$(min "$cpu_tool" "$c") sys_tool=$(min "${sys_tool:-}" "$sy")
  best_parse=$(min "$best_parse" "$p") cpu_parse=$(min "$cpu_parse" "$(field cpu_seconds <<<"$po")")
  best_kept=$(min "$best_kept" "$k") cpu_kept=$(min "$cpu_kept" "$(field cpu_seconds <<<"$ko")")
  faults_parse=$(field minflt <<<"$po") faults_kept=$(field minflt <<<"$ko")
  best_read=$(min "$best_read" "$r") cpu_read=$(min "$cpu_read" "$(field cpu_seconds <<<"$ro")")
  [ "$kb" -gt "$peak_kb" ] && peak_kb=$kb
  tool_status=$st
done
load_after=$(cut -d' ' -f1 /proc/loadavg)
tables=$(find "$MAIN/工具库文件/client_csv_config" -type f -name '*.csv' | wc -l)
table_bytes=$(find "$MAIN/工具库文件/client_csv_config" -type f -name '*.csv' -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
trace_lines=$(($(wc -l <"$WORK/main.stderr") - 1))
[ "$trace_lines" -ge 0 ] || trace_lines=0
report_lines=$(wc -l <"$WORK/main.stdout")

# ---------------------------------------------------------------- byte identity
identity=
if [ "$save_ref" = 1 ]; then
  save_reference main "$tool_desc ($(date -u +%FT%TZ))"
  identity="saved as the new reference ($tables tables)"
elif [ ! -d "$REFDIR" ]; then
  if [ "$tables" -gt 0 ] && [[ $tool_desc != *"uncommitted"* && $tool_desc != *"BUILD FAILED"* ]]; then
    save_reference main "$tool_desc ($(date -u +%FT%TZ))"
    identity="no reference yet: this build's $tables tables saved as the reference"
  else
    identity="no reference yet (saved automatically only from a committed build that writes tables;"$'\n'"      use --save-reference or REF_BIN=path)"
  fi
else
  diffs=()
  while IFS= read -r -d '' f; do
    rel=${f#"$REFDIR/tables/"}
    cur=$MAIN/工具库文件/client_csv_config/$rel
    if [ ! -f "$cur" ]; then diffs+=("missing: $rel")
    elif ! cmp -s "$f" "$cur"; then diffs+=("differs: $rel ($(cmp "$f" "$cur" 2>&1 | head -1 | sed 's/.*differ: //'))"); fi
  done < <(find "$REFDIR/tables" -type f -print0 | sort -z)
  while IFS= read -r -d '' f; do
    rel=${f#"$MAIN/工具库文件/client_csv_config/"}
    [ -f "$REFDIR/tables/$rel" ] || diffs+=("extra: $rel")
  done < <(find "$MAIN/工具库文件/client_csv_config" -type f -print0 | sort -z)
  if [ ${#diffs[@]} -eq 0 ]; then
    identity="tables identical ($tables files, $table_bytes bytes)"
  else
    identity="TABLES DIFFER in ${#diffs[@]} files:"$'\n'$(printf '      %s\n' "${diffs[@]}" | head -20)
  fi
  console="stdout identical"
  cmp -s "$REFDIR/stdout" "$WORK/main.stdout" || console="STDOUT DIFFERS"
  if tail -n +2 "$WORK/main.stderr" | cmp -s "$REFDIR/stderr-after-start-line" -; then
    console="$console, stderr identical after the start line"
  else
    console="$console, STDERR DIFFERS after the start line"
  fi
  identity="$identity"$'\n'"      $console"
  [ -n "$ref_note" ] || ref_note="reference: $(cat "$REFDIR/source")"
fi

expected=
if [ "$check_expected" = 1 ]; then
  say "== independent expectation of the tables (Python/expat)"
  rm -rf "$WORK/expected"
  if python3 "$ROOT/bench/project/expected_tables.py" "$MAIN" "$WORK/expected" >/dev/null; then
    if diff -rq "$WORK/expected" "$MAIN/工具库文件/client_csv_config" >"$WORK/expected.diff" 2>&1; then
      expected="tables match the independent expectation (bench/project/expected_tables.py)"
    else
      expected="TABLES DIFFER from the independent expectation: $(wc -l <"$WORK/expected.diff") files (see $WORK/expected.diff)"
    fi
  else
    expected="expected_tables.py failed"
  fi
fi

# ---------------------------------------------------------------- instructions
ir_main= cg_bytes=
if [ "$cgscale" != none ]; then
  if have_valgrind; then
    read -r cg_bytes _ _ <<<"$(input_stats "$CGDIR")"
    say "== callgrind of the whole tool on $(basename "$CGDIR") (timeout ${CG_TIMEOUT}s)"
    ir_main=$(callgrind_ir "$CGDIR" "$tool")
    if [[ $ir_main =~ ^[0-9]+$ ]] && command -v callgrind_annotate >/dev/null; then
      callgrind_annotate --inclusive=no "$WORK/callgrind.out" >"$WORK/profile.txt" 2>/dev/null || true
    fi
  else
    ir_main="valgrind not installed (apt-get install -y valgrind)"
  fi
fi

# ---------------------------------------------------------------- cat baselines
# The tool against `cat` of the very files it reads, rounds alternating so that load from
# other work on the machine falls on both alike; medians, since a single lucky round of
# either side would skew a ratio. Cold rounds drop the page cache before each run.
can_drop_caches() { [ -w /proc/sys/vm/drop_caches ] && (sync && echo 3 >/proc/sys/vm/drop_caches) 2>/dev/null; }
drop_caches() { sync; echo 3 >/proc/sys/vm/drop_caches; }
# Medians of $runs alternating rounds of the tool on project $1 (arguments "${@:3}") and of `cat`
# of the files it reads, both under "${pin[@]}", the page cache warm or dropped before each
# run ($2): "tool_wall cat_wall peak_kb".
tool_against_cat() {
  local dir=$1 temp=$2 tool_walls= cat_walls= peak=0 w kb out files
  mapfile -t files < <("$BASE" --list "$dir" | cut -f2-)
  [ "$temp" = warm ] && warm "$dir"
  for _ in $(seq "$runs"); do
    clear_tables "$dir"
    [ "$temp" = cold ] && drop_caches
    read -r w kb _ _ _ _ < <(run_tool "$dir" "$tool" "cat-tool" "${@:3}")
    [ "$kb" -gt "$peak" ] && peak=$kb
    [ "$temp" = cold ] && drop_caches
    out=$("$RUNSTAT" --cwd "$dir" --out /dev/null --err "$WORK/cat.stderr" -- "${pin[@]}" cat "${files[@]}")
    tool_walls="$tool_walls $w" cat_walls="$cat_walls $(field wall_s <<<"$out")"
  done
  echo "$(median <<<"$tool_walls") $(median <<<"$cat_walls") $peak"
}
cat_rows=() cold_note=
if [ "$cat_baseline" = 1 ]; then
  cold=0
  if can_drop_caches; then cold=1; else cold_note="cold rounds skipped: this user may not drop the page cache (needs root)"; fi
  for mode in export check; do
    args=()
    [ "$mode" = check ] && args=(check)
    for temp in warm cold; do
      [ "$temp" = cold ] && [ "$cold" = 0 ] && continue
      say "== $mode against cat, $temp page cache: $runs alternating rounds"
      read -r tm cm cat_peak <<<"$(tool_against_cat "$MAIN" "$temp" "${args[@]}")"
      target=2; [ "$temp" = cold ] && target=1.3
      r=$(calc %.2f "$tm/$cm")
      cat_rows+=("$(printf '  %-6s %-4s  tool %.3f s / cat %.3f s = %5.2f   target <= %s: %s   (peak %s MiB)' \
        "$mode" "$temp" "$tm" "$cm" "$r" "$target" "$(verdict "$r" "$target")" "$((cat_peak / 1024))")")
    done
  done
  clear_tables "$MAIN"
  warm "$MAIN"
fi

# ---------------------------------------------------------------- check against the export
# `langexport check` must take no longer than the export: both in alternating rounds on the
# warm project, the export from an empty table folder as above, the check right after it.
say "== check against the export: $runs alternating rounds"
warm "$MAIN"
ce_export= ce_check= ce_export_peak=0 ce_check_peak=0
for _ in $(seq "$runs"); do
  clear_tables "$MAIN"
  read -r w kb _ _ _ _ < <(run_tool "$MAIN" "$tool" ce-export)
  ce_export="$ce_export $w"; [ "$kb" -gt "$ce_export_peak" ] && ce_export_peak=$kb
  read -r w kb _ _ _ _ < <(run_tool "$MAIN" "$tool" ce-check check)
  ce_check="$ce_check $w"; [ "$kb" -gt "$ce_check_peak" ] && ce_check_peak=$kb
done
ce_em=$(median <<<"$ce_export") ce_cm=$(median <<<"$ce_check")
ce_ratio=$(calc %.2f "$ce_cm/$ce_em")
ce_row=$(printf '  check %.3f s / export %.3f s = %.2f   target <= 1: %s   (peak %s / %s MiB)' "$ce_cm" "$ce_em" \
  "$ce_ratio" "$(verdict "$ce_ratio" 1)" "$((ce_check_peak / 1024))" "$((ce_export_peak / 1024))")

# ---------------------------------------------------------------- linearity
lin_rows=()
# Small projects time in tenths of a second, so noise from other work on the machine
# weighs more: more rounds, and the projects take turns so that noise spreads evenly.
lin_rounds=$((runs > 5 ? runs : 5))
if [ "$linearity" = 1 ]; then
  say "== linearity: $lin_rounds rounds over the five projects$([ "$cgscale" != none ] && have_valgrind && echo ', then callgrind of each')"
  lin_t=() lin_tc=() lin_b=() lin_ir=()
  for i in 0 1 2 3 4; do
    d=$(project_dir "${lin_w[$i]}" "${lin_r[$i]}")
    warm "$d"
    clear_tables "$d"
    read -r b _ _ <<<"$(input_stats "$d")"
    lin_b[i]=$b lin_t[i]= lin_tc[i]=
  done
  for _ in $(seq "$lin_rounds"); do
    for i in 0 1 2 3 4; do
      d=$(project_dir "${lin_w[$i]}" "${lin_r[$i]}")
      clear_tables "$d"
      read -r w _ _ c _ _ < <(run_tool "$d" "$tool" lin)
      lin_t[i]=$(min "${lin_t[$i]}" "$w")
      lin_tc[i]=$(min "${lin_tc[$i]}" "$c")
    done
  done
  for i in 0 1 2 3 4; do
    ir=-
    if [ "$cgscale" != none ] && have_valgrind; then ir=$(callgrind_ir "$(project_dir "${lin_w[$i]}" "${lin_r[$i]}")" "$tool"); fi
    lin_ir[i]=$ir
    lin_rows+=("$(awk -v n="${lin_names[$i]}" -v w="${lin_w[$i]}" -v r="${lin_r[$i]}" -v b="${lin_b[$i]}" \
      -v t="${lin_t[$i]}" -v tc="${lin_tc[$i]}" -v ir="$ir" -v bt="${lin_t[0]}" -v btc="${lin_tc[0]}" \
      -v bb="${lin_b[0]}" -v bi="${lin_ir[0]}" 'BEGIN {
        irs = (ir ~ /^[0-9]+$/) ? sprintf("%9.1f M x%5.2f %6.2f", ir / 1e6, ir / bi, ir / b) : sprintf("%9s", ir)
        printf "  %-13s %4d %5d %7.1f x%5.2f %7.3f x%5.2f %7.3f x%5.2f %s", n, w, r, b / 1e6, b / bb,
          t, (bt > 0 ? t / bt : 0), tc, (btc > 0 ? tc / btc : 0), irs }')")
  done
  if [ "$cgscale" != none ] && have_valgrind; then
    d=$(project_dir "${lin_w[0]}" "${lin_r[0]}")
    say "== callgrind of the pugixml baseline on the 1x project (for reference)"
    pug_ir=$(callgrind_ir "$d" "$BASE" .)
    read -r pug_b _ _ <<<"$(input_stats "$d")"
  fi
fi

# ---------------------------------------------------------------- summary
largest_mib=$(calc %.2f "$largest/1048576")
# A few workbooks are in flight at once (read, decoded, exported): three largest ones + 16 MiB.
limit_mib=$(calc %.2f "3 * $largest/1048576 + 16")
peak_mib=$(calc %.2f "$peak_kb/1024")
{
echo
echo "================ langexport whole-run benchmark ================"
echo "tool            $tool_desc"
echo "project         $(basename "$MAIN") ($scale): $in_files files read ($((in_files - 1)) selected workbooks + the mapping workbook),"
echo "                $(calc %.1f "$in_bytes/1e6") MB; largest $largest_mib MiB; $(sed -n 1p "$MAIN.genlog")"
echo "timing          best of $runs, warm file cache, same files for all three; load average $load_before -> $load_after"
echo "  tool run      $(calc %.3f "$best_tool") s   cpu $(calc %.3f "$cpu_tool") s  (sys $(calc %.3f "$sys_tool") s, $faults page faults; exit $tool_status, $tables tables / $(calc %.1f "$table_bytes/1e6") MB written, $trace_lines trace lines, $report_lines report lines)"
echo "   ... over old tables $(calc %.3f "$best_over") s (the same run again, cutting back the tables the last one wrote)"
echo "  pugixml parse $(calc %.3f "$best_parse") s   cpu $(calc %.3f "$cpu_parse") s  ($(calc %.0f "$in_bytes/1e6/$best_parse") MB/s, read + load_buffer, default flags; $faults_parse page faults)"
echo "   ... kept heap $(calc %.3f "$best_kept") s   cpu $(calc %.3f "$cpu_kept") s  ($(calc %.0f "$in_bytes/1e6/$best_kept") MB/s, the same with malloc keeping freed memory; $faults_kept page faults)"
echo "  read floor    $(calc %.3f "$best_read") s   cpu $(calc %.3f "$cpu_read") s  ($(calc %.0f "$in_bytes/1e6/$best_read") MB/s, read into one reused buffer)"
echo "ratios"
echo "  tool/pugixml  $(calc %.3f "$best_tool/$best_parse") wall   target <= 0.25: $(verdict "$(calc %.6f "$best_tool/$best_parse")" 0.25)   ($(calc %.3f "$cpu_tool/$cpu_parse") in cpu time)"
echo "  tool/kept     $(calc %.3f "$best_tool/$best_kept") wall   (the stricter baseline: default malloc faults every document in afresh)"
echo "  tool/floor    $(calc %.2f "$best_tool/$best_read") wall   ($(calc %.2f "$cpu_tool/$cpu_read") in cpu time)"
echo "peak RSS        $peak_mib MiB (max over runs) vs 3 x largest workbook $largest_mib MiB + 16 = $limit_mib MiB: $(verdict "$peak_mib" "$limit_mib")"
if [ "$cgscale" = none ]; then
  echo "instructions    not measured (--no-callgrind)"
elif [[ $ir_main =~ ^[0-9]+$ ]]; then
  ipb=$(calc %.2f "$ir_main/$cg_bytes")
  echo "instructions    $(calc %.1f "$ir_main/1e6") M over $(calc %.1f "$cg_bytes/1e6") MB = $ipb per input byte (callgrind, whole process, $cgscale project)"
  echo "                target <= 6: $(verdict "$ipb" 6); stretch <= 4: $(verdict "$ipb" 4)"
else
  echo "instructions    $ir_main (callgrind on $cgscale; try --callgrind-scale small)"
fi
if [ -n "${pug_ir:-}" ] && [[ $pug_ir =~ ^[0-9]+$ ]]; then
  echo "                pugixml baseline for comparison: $(calc %.2f "$pug_ir/$pug_b") per input byte (1x project, read + parse)"
fi
if [ "$profile" = 1 ] && [ -s "$WORK/profile.txt" ]; then
  echo "  where they go (self, top functions; full list in build-bench/bench-work/profile.txt):"
  grep -E '^ *[0-9,]+ \(' "$WORK/profile.txt" | grep -v 'PROGRAM TOTALS' | head -12 |
    sed -E 's/\?\?\?://; s/ \[[^]]*\]$//; s/langexport:://g; s/\(anonymous namespace\):://g; s/^ */    /' | cut -c1-140
fi
if [ "$linearity" = 1 ]; then
  echo "linearity       (tool only, best of $lin_rounds; x = relative to 1x; cpu = user + sys; times include each run's"
  echo "                 fixed first-touch page faults, so instructions are the steadier measure)"
  echo "  project       wbks  rows input MB      wall s         cpu s          instructions     instr/B"
  printf '%s\n' "${lin_rows[@]}"
fi
if [ "$cat_baseline" = 1 ]; then
  echo "against cat     medians of $runs, tool and \`cat\` of the same $in_files input files in alternating rounds"
  printf '%s\n' "${cat_rows[@]}"
  [ -z "$cold_note" ] || echo "  $cold_note"
fi
echo "check/export    medians of $runs, alternating rounds"
echo "$ce_row"
echo "byte identity   $identity"
[ -z "$ref_note" ] || echo "                $ref_note"
[ -z "$expected" ] || echo "                $expected"
echo "================================================================="
} | tee "$WORK/summary.txt"
if [ "$xlsx" = 1 ]; then
  xlsx_measure
  xlsx_summary | tee -a "$WORK/summary.txt"
fi
if [ "$cores_section" = 1 ]; then
  cores_measure
  cores_summary | tee -a "$WORK/summary.txt"
fi
goals_summary | tee -a "$WORK/summary.txt"
