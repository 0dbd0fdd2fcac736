# The .xlsx half of bench/run.sh, sourced by it (uses its helpers and settings): each
# generated project gets an .xlsx twin (bench/project/xlsx_twin.cpp: the same texts, as Excel
# saves them), whose export is measured against the XML Spreadsheet 2003 export of the same
# project, against inflating its parts on one core, against openpyxl and SheetJS reading every
# cell, for peak memory and instructions, and whose tables must equal the XML twin's.

TWIN=$BIN/langexport_xlsx_twin
FLOOR=$BIN/langexport_inflate_floor
JSDIR=$BUILD/js-baseline
SYSPY=/usr/bin/python3

xlsx_build() {
  cmake --build "$BUILD" -j2 --target langexport_xlsx_twin langexport_inflate_floor >>"$WORK/build.log" 2>&1 ||
    { tail -40 "$WORK/build.log" >&2; exit 1; }
}

# The twin of the XML project $1, made again when missing or made from another project or writer.
ensure_twin() {
  local dir=$1-xlsx stamp
  stamp="$(sha256sum "$TWIN" | cut -c1-16) $(cat "$1/.genstamp")"
  if [ -f "$dir/.twinstamp" ] && [ "$(cat "$dir/.twinstamp")" = "$stamp" ]; then return; fi
  say "== .xlsx twin of $(basename "$1")"
  "$TWIN" "$1" "$dir" >"$dir.twinlog"
  echo "$stamp" >"$dir/.twinstamp"
}

listed_files() { "$BASE" --list "$1" | cut -f2-; }
floor_of() { mapfile -t _files < <(listed_files "$1"); "$FLOOR" "${@:2}" "${_files[@]}"; }

# openpyxl (Debian's python3-openpyxl, for the system Python) and SheetJS (npm xlsx, under the
# build folder); a missing one is installed when this user may, else left out.
have_openpyxl() {
  "$SYSPY" -c 'import openpyxl' 2>/dev/null && return 0
  [ "$(id -u)" = 0 ] && apt-get install -y -qq --no-install-recommends python3-openpyxl >/dev/null 2>&1 &&
    "$SYSPY" -c 'import openpyxl' 2>/dev/null
}
have_sheetjs() {
  [ -d "$JSDIR/node_modules/xlsx" ] && return 0
  command -v npm >/dev/null || return 1
  mkdir -p "$JSDIR" && (cd "$JSDIR" && npm install --no-audit --no-fund --silent xlsx >"$WORK/npm.log" 2>&1)
}

# Medians of $runs alternating rounds of the .xlsx export of $1-xlsx and the XML export of $1,
# each run as "${@:2}" (a command to run the tool under, or nothing): "xlsx_wall xml_wall".
alternate_exports() {
  local dir=$1 xw= mw= w prog=$tool args=()
  shift
  if [ $# -gt 0 ]; then prog=$1 args=("${@:2}" "$tool"); fi
  warm "$dir"; warm "$dir-xlsx"
  for _ in $(seq "$runs"); do
    clear_tables "$dir-xlsx"
    read -r w _ < <(run_tool "$dir-xlsx" "$prog" xlsx-alt "${args[@]}")
    xw="$xw $w"
    clear_tables "$dir"
    read -r w _ < <(run_tool "$dir" "$prog" xml-alt "${args[@]}")
    mw="$mw $w"
  done
  clear_tables "$dir-xlsx"; clear_tables "$dir"
  echo "$(median <<<"$xw") $(median <<<"$mw")"
}

# The same exports confined to two processors (taskset), as on a two-core machine, where the
# parts of a workbook inflate beside its reading only when one workbook is loaded at a time.
two_processors() { [ "$(nproc)" -gt 2 ] && command -v taskset >/dev/null; }

xlsx_measure() {
  local XMAIN=$MAIN-xlsx
  ensure_twin "$MAIN"
  local out
  out=$(floor_of "$XMAIN")
  x_compressed=$(field compressed <<<"$out") x_inflated=$(field inflated <<<"$out") x_largest=$(field largest <<<"$out")
  x_files=$(listed_files "$XMAIN" | wc -l)
  warm "$MAIN"; warm "$XMAIN"
  say "== .xlsx twin: $runs alternating rounds of the .xlsx export, the XML Spreadsheet 2003 export and the inflate floor"
  local xw= mw= fw= xc= mc= fc= w kb c
  x_peak=0
  for _ in $(seq "$runs"); do
    clear_tables "$XMAIN"
    read -r w kb _ c _ _ < <(run_tool "$XMAIN" "$tool" xlsx)
    xw="$xw $w" xc="$xc $c"; [ "$kb" -gt "$x_peak" ] && x_peak=$kb
    clear_tables "$MAIN"
    read -r w _ _ c _ _ < <(run_tool "$MAIN" "$tool" xml)
    mw="$mw $w" mc="$mc $c"
    out=$(floor_of "$XMAIN")
    fw="$fw $(field seconds <<<"$out")" fc="$fc $(field cpu_seconds <<<"$out")"
  done
  x_wall=$(median <<<"$xw") x_cpu=$(median <<<"$xc") m_wall=$(median <<<"$mw") m_cpu=$(median <<<"$mc")
  f_wall=$(median <<<"$fw") f_cpu=$(median <<<"$fc")
  if diff -r "$MAIN/工具库文件/client_csv_config" "$XMAIN/工具库文件/client_csv_config" >"$WORK/xlsx-tables.diff" 2>&1; then
    x_identity="tables identical to the XML Spreadsheet 2003 twin's ($(find "$XMAIN/工具库文件/client_csv_config" -type f | wc -l) files)"
  else
    x_identity="TABLES DIFFER from the XML Spreadsheet 2003 twin's: $(grep -c . "$WORK/xlsx-tables.diff") diff lines (see $WORK/xlsx-tables.diff)"
  fi
  clear_tables "$XMAIN"

  # One large workbook (three mapped worksheets of about 60,000 rows each), where only one
  # loader is busy; and both projects on two processors.
  ensure_project 1 60000
  ONE=$(project_dir 1 60000)
  ensure_twin "$ONE"
  say "== .xlsx twin: one large workbook, $runs alternating rounds"
  read -r x1_wall m1_wall <<<"$(alternate_exports "$ONE")"
  x2_rows=()
  if two_processors; then
    local d label
    for d in "$MAIN" "$ONE"; do
      say "== .xlsx twin: $(basename "$d") on two processors, $runs alternating rounds"
      read -r w c <<<"$(alternate_exports "$d" taskset -c 0,1)"
      label=$([ "$d" = "$ONE" ] && echo "one workbook" || echo "$(basename "$d")")
      x2_rows+=("$(printf '  %-13s .xlsx %.3f s  XML %.3f s  .xlsx/XML %s' "$label" "$w" "$c" "$(calc %.2f "$w/$c")")")
    done
  fi

  x_base_rows=()
  if [ "$basescale" != none ]; then
    local bw br bdir
    read -r bw br <<<"$(scale_args "$basescale")"
    ensure_project "$bw" "$br"
    bdir=$(project_dir "$bw" "$br")
    ensure_twin "$bdir"
    bdir=$bdir-xlsx
    mapfile -t bfiles < <(listed_files "$bdir" | grep -E '\.xlsx$')
    warm "$bdir"
    local tw=
    for _ in $(seq "$runs"); do
      clear_tables "$bdir"
      read -r w _ _ _ _ _ < <(run_tool "$bdir" "$tool" base-tool)
      tw="$tw $w"
    done
    clear_tables "$bdir"
    local tm name cmd bt
    tm=$(median <<<"$tw")
    for name in openpyxl SheetJS; do
      if [ "$name" = openpyxl ]; then
        have_openpyxl || { x_base_rows+=("  $name: not installed (apt-get install python3-openpyxl)"); continue; }
        cmd=("$SYSPY" "$ROOT/bench/project/read_all_cells.py")
      else
        have_sheetjs || { x_base_rows+=("  $name: not installed (npm install xlsx in $JSDIR)"); continue; }
        cmd=(env NODE_PATH="$JSDIR/node_modules" node "$ROOT/bench/project/read_all_cells.js")
      fi
      say "== $name reading every cell of $(basename "$bdir") (${#bfiles[@]} workbooks)"
      out=$("$RUNSTAT" --cwd "$bdir" --out "$WORK/$name.stdout" --err "$WORK/$name.stderr" -- "${cmd[@]}" "${bfiles[@]}")
      bt=$(field wall_s <<<"$out")
      r=$(calc %.1f "$bt/$tm")
      x_base_rows+=("$(printf '  %-9s %7.3f s / langexport %.3f s = %6.1f   target >= 20: %s   (%s; %s workbooks of %s)' "$name" "$bt" "$tm" "$r" \
        "$(awk -v v="$r" 'BEGIN { print (v >= 20) ? "met" : "NOT MET" }')" "$(cat "$WORK/$name.stdout")" "${#bfiles[@]}" "$(basename "$bdir")")")
    done
  fi

  x_ir= x_cg_bytes= x_xml_ir= x_xml_bytes=
  if [ "$cgscale" != none ] && have_valgrind; then
    ensure_twin "$CGDIR"
    out=$(floor_of "$CGDIR-xlsx")
    x_cg_bytes=$(($(field inflated <<<"$out") + $(field plain <<<"$out")))
    say "== callgrind of the .xlsx export on $(basename "$CGDIR")-xlsx (timeout ${CG_TIMEOUT}s)"
    x_ir=$(callgrind_ir "$CGDIR-xlsx" "$tool")
    if [[ $x_ir =~ ^[0-9]+$ ]] && command -v callgrind_annotate >/dev/null; then
      callgrind_annotate --inclusive=no "$WORK/callgrind.out" >"$WORK/profile-xlsx.txt" 2>/dev/null || true
    fi
    clear_tables "$CGDIR-xlsx"
    if [[ ${ir_main:-} =~ ^[0-9]+$ ]]; then
      x_xml_ir=$ir_main x_xml_bytes=$cg_bytes
    else
      read -r x_xml_bytes _ _ <<<"$(input_stats "$CGDIR")"
      x_xml_ir=$(callgrind_ir "$CGDIR" "$tool")
    fi
    clear_tables "$CGDIR"
  fi
}

xlsx_summary() {
  local limit peak ratio_m ratio_f
  limit=$(calc %.2f "3 * $x_largest/1048576 + 16")
  peak=$(calc %.2f "$x_peak/1024")
  ratio_m=$(calc %.2f "$x_wall/$m_wall") ratio_f=$(calc %.2f "$x_wall/$f_wall")
  echo
  echo "================ .xlsx twin of the benchmark project ================"
  echo "project         $(basename "$MAIN")-xlsx: $x_files files read ($((x_files - 1)) .xlsx workbooks + language.xml),"
  echo "                $(calc %.1f "$x_compressed/1e6") MB of archives holding $(calc %.1f "$x_inflated/1e6") MB of parts; $(cat "$MAIN-xlsx.twinlog")"
  echo "timing          medians of $runs alternating rounds, warm file cache"
  echo "  .xlsx export  $(calc %.3f "$x_wall") s   cpu $(calc %.3f "$x_cpu") s"
  echo "  XML export    $(calc %.3f "$m_wall") s   cpu $(calc %.3f "$m_cpu") s  (the XML Spreadsheet 2003 twin)"
  echo "  inflate floor $(calc %.3f "$f_wall") s   cpu $(calc %.3f "$f_cpu") s  (read + inflate every part, one core, libdeflate)"
  echo "ratios"
  echo "  .xlsx/XML     $ratio_m   target <= 1.0: $(verdict "$ratio_m" 1.0)"
  echo "  .xlsx/inflate $ratio_f   target <= 1.5: $(verdict "$ratio_f" 1.5)"
  echo "one workbook    $(basename "$ONE")-xlsx: .xlsx $(calc %.3f "$x1_wall") s, XML $(calc %.3f "$m1_wall") s:" \
    ".xlsx/XML $(calc %.2f "$x1_wall/$m1_wall")   target <= 1.0: $(verdict "$(calc %.2f "$x1_wall/$m1_wall")" 1.0)"
  if [ ${#x2_rows[@]} -gt 0 ]; then
    echo "two processors  (taskset -c 0,1; medians of $runs alternating rounds)"
    printf '%s\n' "${x2_rows[@]}"
  fi
  [ ${#x_base_rows[@]} -eq 0 ] || printf '%s\n' "${x_base_rows[@]}"
  echo "peak RSS        $peak MiB vs 3 x (largest archive + its parts $(calc %.2f "$x_largest/1048576") MiB) + 16 = $limit MiB: $(verdict "$peak" "$limit")"
  if [[ ${x_ir:-} =~ ^[0-9]+$ ]]; then
    echo "instructions    $(calc %.1f "$x_ir/1e6") M over $(calc %.1f "$x_cg_bytes/1e6") MB inflated (parts + language.xml) = $(calc %.2f "$x_ir/$x_cg_bytes") per inflated byte ($cgscale project)"
    [[ ${x_xml_ir:-} =~ ^[0-9]+$ ]] &&
      echo "                XML Spreadsheet 2003 twin: $(calc %.2f "$x_xml_ir/$x_xml_bytes") per input byte"
  else
    echo "instructions    ${x_ir:-not measured}"
  fi
  echo "byte identity   $x_identity"
  echo "====================================================================="
}
