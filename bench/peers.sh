# The general readers of bench/run.sh, sourced by it (uses its helpers and settings): each reads
# every cell of the same twin (in Excel's layout and as SheetJS writes it) that the tool exports,
# against the tool's median there. A reader that is not installed is a line saying so; with
# --install-peers the missing ones are installed first (Debian packages, npm under build-bench).
# None of them runs in CI.

JSDIR=$BUILD/js-baseline
GODIR=$BUILD/go-baseline
SYSPY=/usr/bin/python3
PEERS=(openpyxl SheetJS exceljs xlsx2csv tealeg/xlsx)

# What installs reader $1 (for the line of one that is missing).
peer_package() {
  case $1 in
    openpyxl) echo "apt-get install python3-openpyxl" ;;
    SheetJS) echo "npm install xlsx in $JSDIR" ;;
    exceljs) echo "npm install exceljs in $JSDIR" ;;
    xlsx2csv) echo "apt-get install xlsx2csv" ;;
    tealeg/xlsx) echo "apt-get install golang-go golang-github-tealeg-xlsx-dev" ;;
  esac
}

peers_install() {
  local debs=()
  have_openpyxl || debs+=(python3-openpyxl)
  command -v xlsx2csv >/dev/null || debs+=(xlsx2csv)
  command -v go >/dev/null || debs+=(golang-go)
  [ -d /usr/share/gocode/src/github.com/tealeg/xlsx ] || debs+=(golang-github-tealeg-xlsx-dev)
  if [ ${#debs[@]} -gt 0 ]; then
    say "== install ${debs[*]} (Debian)"
    if [ "$(id -u)" = 0 ]; then
      { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${debs[@]}"; } \
        >"$WORK/apt.log" 2>&1 || say "   apt-get failed (see $WORK/apt.log)"
    else
      say "   not root: left out"
    fi
  fi
  local mods=()
  [ -d "$JSDIR/node_modules/xlsx" ] || mods+=(xlsx)
  [ -d "$JSDIR/node_modules/exceljs" ] || mods+=(exceljs)
  if [ ${#mods[@]} -gt 0 ] && command -v npm >/dev/null; then
    say "== npm install ${mods[*]} into $JSDIR"
    mkdir -p "$JSDIR"
    (cd "$JSDIR" && npm install --no-audit --no-fund --silent "${mods[@]}" >"$WORK/npm.log" 2>&1) || say "   npm failed (see $WORK/npm.log)"
  fi
}

have_openpyxl() { "$SYSPY" -c 'import openpyxl' 2>/dev/null; }
have_sheetjs() { [ -d "$JSDIR/node_modules/xlsx" ] && command -v node >/dev/null; }

# The command that makes reader $1 read every cell of the files that follow it, into "${peer_cmd[@]}";
# fails when the reader is not installed.
peer_command() {
  case $1 in
    openpyxl)
      have_openpyxl || return 1
      peer_cmd=("$SYSPY" "$ROOT/bench/project/read_all_cells.py") ;;
    SheetJS)
      have_sheetjs || return 1
      peer_cmd=(env NODE_PATH="$JSDIR/node_modules" node "$ROOT/bench/project/read_all_cells.js") ;;
    exceljs)
      [ -d "$JSDIR/node_modules/exceljs" ] && command -v node >/dev/null || return 1
      peer_cmd=(env NODE_PATH="$JSDIR/node_modules" node "$ROOT/bench/project/read_all_cells_exceljs.js") ;;
    xlsx2csv)
      command -v xlsx2csv >/dev/null || return 1
      # Every worksheet of each workbook to CSV files in a scratch folder.
      rm -rf "$WORK/xlsx2csv"
      peer_cmd=(bash -c 'n=0; for f; do n=$((n + 1)); xlsx2csv -a "$f" "$0/$n" || exit 1; done; echo "csv files=$(find "$0" -type f | wc -l)"' "$WORK/xlsx2csv") ;;
    tealeg/xlsx)
      command -v go >/dev/null && [ -d /usr/share/gocode/src/github.com/tealeg/xlsx ] || return 1
      if [ ! -x "$GODIR/read_all_cells" ] || [ "$ROOT/bench/project/tealeg_read/read_all_cells.go" -nt "$GODIR/read_all_cells" ]; then
        mkdir -p "$GODIR"
        (cd "$ROOT/bench/project/tealeg_read" && GOCACHE=$GODIR/cache GO111MODULE=off GOPATH=/usr/share/gocode \
          go build -o "$GODIR/read_all_cells" read_all_cells.go) >"$WORK/go-build.log" 2>&1 || return 1
      fi
      peer_cmd=("$GODIR/read_all_cells") ;;
  esac
}

peers_measure() {
  peer_rows=()
  [ "$basescale" != none ] || return 0
  [ "$install_peers" = 1 ] && peers_install
  local bw br base bscale layout bdir tw w tm name out bt r files peer_cmd what
  for bscale in ${basescale//,/ }; do
    read -r bw br <<<"$(scale_args "$bscale")"
    ensure_project "$bw" "$br"
    base=$(project_dir "$bw" "$br")
    for layout in excel "$(sheetjs_layout)"; do
      what="$(basename "$base"), $(layout_label "$layout")"
      ensure_twin "$base" "$layout"
      bdir=$(twin_dir "$base" "$layout")
      mapfile -t files < <(listed_files "$bdir" | grep -E '\.xlsx$')
      warm "$bdir"
      tw=
      for _ in $(seq "$runs"); do
        clear_tables "$bdir"
        read -r w _ _ _ _ _ < <(run_tool "$bdir" "$tool" base-tool)
        tw="$tw $w"
      done
      clear_tables "$bdir"
      tm=$(median <<<"$tw")
      peer_rows+=("  $(basename "$bdir"), $(layout_label "$layout"): langexport $(calc %.3f "$tm") s (median of $runs), ${#files[@]} workbooks")
      for name in "${PEERS[@]}"; do
        if ! peer_command "$name"; then
          peer_rows+=("$(printf '    %-11s not installed (%s; or bench/run.sh --install-peers)' "$name" "$(peer_package "$name")")")
          goal_unmeasured "$name / langexport, $what" "not installed"
          continue
        fi
        say "== $name reading every cell of $(basename "$bdir") (${#files[@]} workbooks)"
        out=$("$RUNSTAT" --cwd "$bdir" --out "$WORK/peer.stdout" --err "$WORK/peer.stderr" -- "${peer_cmd[@]}" "${files[@]}")
        if [ "$(field status <<<"$out")" != 0 ]; then
          peer_rows+=("$(printf '    %-11s FAILED (exit %s): %s' "$name" "$(field status <<<"$out")" "$(head -c 200 "$WORK/peer.stderr" | tr '\n' ' ')")")
          goal_unmeasured "$name / langexport, $what" "the reader failed"
          continue
        fi
        bt=$(field wall_s <<<"$out")
        r=$(calc %.1f "$bt/$tm")
        peer_rows+=("$(printf '    %-11s %7.3f s = %6.1f x langexport   target >= 20: %s   (%s)' "$name" "$bt" "$r" \
          "$(awk -v v="$r" 'BEGIN { print (v >= 20) ? "met" : "NOT MET" }')" "$(tr '\n' ' ' <"$WORK/peer.stdout" | sed 's/ $//')")")
        goal "$name / langexport, $what" "$r" ">=" 20
      done
    done
  done
}

peers_summary() {
  [ ${#peer_rows[@]} -eq 0 ] && return
  echo "general readers every cell of the very files the tool exports (so no scaling by bytes), one run each,"
  echo "                against the tool's median there"
  printf '%s\n' "${peer_rows[@]}"
}
