# The .xlsx half of bench/run.sh, sourced by it (uses its helpers and settings): each
# generated project gets an .xlsx twin (bench/project/xlsx_twin.cpp: the same texts, as Excel
# saves them), whose export is measured against the XML Spreadsheet 2003 export of the same
# project, against inflating its parts on one core, for peak memory and instructions, and whose
# tables must equal the XML twin's; the twins with their texts held in the cells, as SheetJS
# (`--layout str`) and openpyxl's write-only mode (`--layout inline`) write them, against the
# same XML export; and the general readers reading every cell (bench/peers.sh).

TWIN=$BIN/langexport_xlsx_twin
FLOOR=$BIN/langexport_inflate_floor

xlsx_build() {
  cmake --build "$BUILD" -j2 --target langexport_xlsx_twin langexport_inflate_floor >>"$WORK/build.log" 2>&1 ||
    { tail -40 "$WORK/build.log" >&2; exit 1; }
}

# The twins' layouts: as Excel saves them; as SheetJS and as openpyxl's write-only mode lay out
# their texts, written by the twin writer (str, inline) and, where those are installed, by
# SheetJS and openpyxl themselves, saving the Excel twin again (sheetjs, openpyxl).
layout_label() {
  case $1 in
    excel) echo "Excel's layout" ;;
    str) echo "SheetJS's t=\"str\", twin writer" ;;
    inline) echo "openpyxl's inlineStr, twin writer" ;;
    sheetjs) echo "saved by SheetJS" ;;
    openpyxl) echo "saved by openpyxl (write-only)" ;;
  esac
}
# The layouts measured: the writer's three, and those the installed writers save.
twin_layouts() {
  local l=(excel str inline)
  have_sheetjs && l+=(sheetjs)
  have_openpyxl && l+=(openpyxl)
  echo "${l[@]}"
}
# SheetJS's layout as measured where one stands for it: SheetJS's own file when installed.
sheetjs_layout() { if have_sheetjs; then echo sheetjs; else echo str; fi; }
# The folder of the twin of XML project $1 in layout $2 (default excel).
twin_dir() { if [ "${2:-excel}" = excel ]; then echo "$1-xlsx"; else echo "$1-xlsx-$2"; fi; }
# The twin of the XML project $1 in layout $2, made again when missing or made from another
# project or writer.
ensure_twin() {
  local layout=${2:-excel} dir stamp resave=()
  dir=$(twin_dir "$1" "$layout")
  stamp="$(sha256sum "$TWIN" | cut -c1-16) $(cat "$1/.genstamp")"
  case $layout in
    excel) ;;
    sheetjs) resave=(env NODE_PATH="$JSDIR/node_modules" node "$ROOT/bench/project/resave_sheetjs.js") ;;
    openpyxl) resave=("$SYSPY" "$ROOT/bench/project/resave_openpyxl.py") ;;
    *) stamp="$stamp $layout" ;;
  esac
  if [ ${#resave[@]} -gt 0 ]; then
    ensure_twin "$1"
    stamp="$stamp $layout $({ cat "${resave[@]: -1}"; cat "$JSDIR/node_modules/xlsx/package.json" 2>/dev/null || true; } | sha256sum | cut -c1-16)"
  fi
  if [ -f "$dir/.twinstamp" ] && [ "$(cat "$dir/.twinstamp")" = "$stamp" ]; then return; fi
  say "== .xlsx twin of $(basename "$1") ($(layout_label "$layout"))"
  if [ ${#resave[@]} -gt 0 ]; then
    rm -rf "$dir"
    cp -a "$1-xlsx" "$dir"
    rm -f "$dir/.twinstamp"
    clear_tables "$dir"
    mapfile -t _files < <(find "$dir/策划脚本" -name '*.xlsx' | sort)
    "${resave[@]}" "${_files[@]}" >"$dir.twinlog" 2>&1 || { tail -5 "$dir.twinlog" >&2; say "$layout could not save the twin"; exit 1; }
    echo "workbooks ${#_files[@]} saved again from $(basename "$1")-xlsx, .xlsx bytes $(cat "${_files[@]}" | wc -c)" >"$dir.twinlog"
  else
    "$TWIN" --layout "$layout" "$1" "$dir" >"$dir.twinlog"
  fi
  echo "$stamp" >"$dir/.twinstamp"
}

listed_files() { "$BASE" --list "$1" | cut -f2-; }
floor_of() { mapfile -t _files < <(listed_files "$1"); "$FLOOR" "${@:2}" "${_files[@]}"; }

# Medians of $runs alternating rounds of the .xlsx export of twin $2 and the XML export of $1,
# each run as "${@:3}" (a command to run the tool under, or nothing): "xlsx_wall xml_wall".
alternate_exports() {
  local dir=$1 xdir=$2 xw= mw= w prog=$tool args=()
  shift 2
  if [ $# -gt 0 ]; then prog=$1 args=("${@:2}" "$tool"); fi
  warm "$dir"; warm "$xdir"
  for _ in $(seq "$runs"); do
    clear_tables "$xdir"
    read -r w _ < <(run_tool "$xdir" "$prog" xlsx-alt "${args[@]}")
    xw="$xw $w"
    clear_tables "$dir"
    read -r w _ < <(run_tool "$dir" "$prog" xml-alt "${args[@]}")
    mw="$mw $w"
  done
  echo "$(median <<<"$xw") $(median <<<"$mw")"
}
# Whether twin $2's last export wrote the tables XML project $1's last export wrote; both cleared.
same_tables() {
  local r=0
  diff -r "$1/工具库文件/client_csv_config" "$2/工具库文件/client_csv_config" >"$WORK/twin-tables.diff" 2>&1 || r=1
  clear_tables "$1"; clear_tables "$2"
  return $r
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

  # The project's twins in the other layouts, against the same XML export.
  local layout xd lw lm
  x_layout_rows=()
  goal ".xlsx project (Excel's layout) / XML project" "$(calc %.2f "$x_wall/$m_wall")" "<=" 1.0
  for layout in $(twin_layouts); do
    [ "$layout" != excel ] || continue
    ensure_twin "$MAIN" "$layout"
    xd=$(twin_dir "$MAIN" "$layout")
    say "== .xlsx twin $(layout_label "$layout"): $runs alternating rounds against the XML export"
    read -r lw lm <<<"$(alternate_exports "$MAIN" "$xd")"
    same_tables "$MAIN" "$xd" && ident="tables identical" || ident="TABLES DIFFER (see $WORK/twin-tables.diff)"
    x_layout_rows+=("$(printf '  %-42s .xlsx %.3f s  XML %.3f s  .xlsx/XML %s   %s' "$(layout_label "$layout")" "$lw" "$lm" "$(calc %.2f "$lw/$lm")" "$ident")")
    goal ".xlsx project $(layout_label "$layout") / XML project" "$(calc %.2f "$lw/$lm")" "<=" 1.0
  done

  # One large workbook (three mapped worksheets of about 60,000 rows each), where only one
  # loader is busy, in every layout; and both projects on two processors.
  ensure_project 1 60000
  ONE=$(project_dir 1 60000)
  one_rows=$(find "$ONE/策划脚本" -name '*.xml' ! -path '*/clientConfig/*' -exec cat {} + | grep -o '<Row[ >]' | wc -l)
  x1_rows=()
  for layout in $(twin_layouts); do
    ensure_twin "$ONE" "$layout"
    xd=$(twin_dir "$ONE" "$layout")
    say "== one large workbook $(layout_label "$layout"): $runs alternating rounds"
    read -r lw lm <<<"$(alternate_exports "$ONE" "$xd")"
    same_tables "$ONE" "$xd" && ident="tables identical" || ident="TABLES DIFFER (see $WORK/twin-tables.diff)"
    [ "$layout" = excel ] && x1_wall=$lw m1_wall=$lm
    x1_rows+=("$(printf '  %-42s .xlsx %.3f s  XML %.3f s  .xlsx/XML %s   %s' "$(layout_label "$layout")" "$lw" "$lm" "$(calc %.2f "$lw/$lm")" "$ident")")
    goal "one workbook of $one_rows rows, $(layout_label "$layout") / XML" "$(calc %.2f "$lw/$lm")" "<=" 0.8
  done
  x2_rows=()
  if two_processors; then
    local d label
    for d in "$MAIN" "$ONE"; do
      say "== .xlsx twin: $(basename "$d") on two processors, $runs alternating rounds"
      read -r w c <<<"$(alternate_exports "$d" "$d-xlsx" taskset -c "$(cpu_subset 2)")"
      clear_tables "$d"; clear_tables "$d-xlsx"
      label=$([ "$d" = "$ONE" ] && echo "one workbook" || echo "$(basename "$d")")
      x2_rows+=("$(printf '  %-13s .xlsx %.3f s  XML %.3f s  .xlsx/XML %s' "$label" "$w" "$c" "$(calc %.2f "$w/$c")")")
    done
  fi

  peers_measure
  x_ir= x_cg_bytes= x_xml_ir= x_xml_bytes= x_str_ir= x_str_bytes=
  if [ "$cgscale" != none ] && have_valgrind; then
    for layout in excel "$(sheetjs_layout)"; do
      ensure_twin "$CGDIR" "$layout"
      xd=$(twin_dir "$CGDIR" "$layout")
      out=$(floor_of "$xd")
      lw=$(($(field inflated <<<"$out") + $(field plain <<<"$out")))
      say "== callgrind of the .xlsx export on $(basename "$xd") (timeout ${CG_TIMEOUT}s)"
      lm=$(callgrind_ir "$xd" "$tool")
      if [ "$layout" = excel ]; then
        x_ir=$lm x_cg_bytes=$lw
        if [[ $x_ir =~ ^[0-9]+$ ]] && command -v callgrind_annotate >/dev/null; then
          callgrind_annotate --inclusive=no "$WORK/callgrind.out" >"$WORK/profile-xlsx.txt" 2>/dev/null || true
        fi
      else
        x_str_ir=$lm x_str_bytes=$lw
      fi
      clear_tables "$xd"
    done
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
  echo "layouts         the project's twins with their texts in the cells, medians of $runs alternating rounds"
  printf '%s\n' "${x_layout_rows[@]}"
  echo "one workbook    $(basename "$ONE")-xlsx ($one_rows rows): .xlsx $(calc %.3f "$x1_wall") s, XML $(calc %.3f "$m1_wall") s:" \
    ".xlsx/XML $(calc %.2f "$x1_wall/$m1_wall")   target <= 1.0: $(verdict "$(calc %.2f "$x1_wall/$m1_wall")" 1.0)"
  printf '%s\n' "${x1_rows[@]}"
  if [ ${#x2_rows[@]} -gt 0 ]; then
    echo "two processors  (taskset -c $(cpu_subset 2); medians of $runs alternating rounds)"
    printf '%s\n' "${x2_rows[@]}"
  fi
  peers_summary
  echo "peak RSS        $peak MiB vs 3 x (largest archive + its parts $(calc %.2f "$x_largest/1048576") MiB) + 16 = $limit MiB: $(verdict "$peak" "$limit")"
  if [[ ${x_ir:-} =~ ^[0-9]+$ ]]; then
    echo "instructions    $(calc %.1f "$x_ir/1e6") M over $(calc %.1f "$x_cg_bytes/1e6") MB inflated (parts + language.xml) = $(calc %.2f "$x_ir/$x_cg_bytes") per inflated byte ($cgscale project)"
    [[ ${x_str_ir:-} =~ ^[0-9]+$ ]] &&
      echo "                $(layout_label "$(sheetjs_layout)"): $(calc %.2f "$x_str_ir/$x_str_bytes") per inflated byte"
    [[ ${x_xml_ir:-} =~ ^[0-9]+$ ]] &&
      echo "                XML Spreadsheet 2003 twin: $(calc %.2f "$x_xml_ir/$x_xml_bytes") per input byte"
  else
    echo "instructions    ${x_ir:-not measured}"
  fi
  echo "byte identity   $x_identity"
  echo "====================================================================="
}
