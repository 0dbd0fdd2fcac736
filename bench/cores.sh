# The per-core half of bench/run.sh, sourced by it (uses its helpers and settings): the export
# of the main project and of its .xlsx twin confined (taskset) to 1, 2, 4, ... of the processors
# this process may use, wall and cpu time (user + sys) for each count, and the XML export against
# `cat` of the same files with a warm and a dropped page cache.

# The processors this process may use, one number a line (its affinity list expanded).
allowed_cpus() {
  sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status | tr ',' '\n' |
    awk -F- '{ last = (NF == 2) ? $2 : $1; for (c = $1; c <= last; c++) print c }'
}
# The first $1 of them, as a list for taskset -c.
cpu_subset() { allowed_cpus | head -n "$1" | paste -sd, -; }

# The counts to measure: those asked for (or the machine's own), with the machine's own count
# added, since the goal on the machine's cores is measured there.
core_counts() {
  local have=$1 list=$2
  [ -n "$list" ] || list=$have
  { tr ',' '\n' <<<"$list"; echo "$have"; } | grep -E '^[0-9]+$' | sort -nu
}

cores_measure() {
  local have counts c set w kb
  have=$(allowed_cpus | wc -l)
  counts=$(core_counts "$have" "$cores")
  cores_rows=() cores_notes=()
  command -v taskset >/dev/null || { cores_notes+=("  not measured: taskset is not installed (util-linux)"); return; }
  [[ ,$cores, == *",$have,"* ]] || [ -z "$cores" ] ||
    cores_notes+=("  $have processors (this machine's) added to the counts asked for: the goal on the machine's cores is measured there")
  local cold=0 cold_why="cold: not measured (--no-cat)"
  if [ "$cat_baseline" = 1 ]; then
    if can_drop_caches; then cold=1; else cold_why="cold: not measured, this user may not drop the page cache (needs root writing /proc/sys/vm/drop_caches)"; fi
  fi
  [ "$xlsx" = 1 ] && ensure_twin "$MAIN"
  for c in $counts; do
    if [ "$c" -gt "$have" ]; then
      cores_notes+=("  $c processors: skipped, this process may use $have on this machine")
      continue
    fi
    set=$(cpu_subset "$c")
    pin=(taskset -c "$set")
    say "== $c processors (taskset -c $set): $runs rounds of each"
    local xml_w= xml_c= x_w=- x_c=- warm_r=- cold_r=- peak=0
    read -r xml_w kb xml_c < <(tool_walls_cpu "$MAIN")
    [ "$kb" -gt "$peak" ] && peak=$kb
    if [ "$xlsx" = 1 ]; then
      read -r x_w kb x_c < <(tool_walls_cpu "$MAIN-xlsx")
      [ "$kb" -gt "$peak" ] && peak=$kb
    fi
    if [ "$cat_baseline" = 1 ]; then
      read -r w cw _ <<<"$(tool_against_cat "$MAIN" warm)"
      warm_r=$(calc %.2f "$w/$cw")
      warm_detail="tool $(calc %.3f "$w") s / cat $(calc %.3f "$cw") s"
      if [ "$cold" = 1 ]; then
        read -r w cw _ <<<"$(tool_against_cat "$MAIN" cold)"
        cold_r=$(calc %.2f "$w/$cw")
        cold_detail="tool $(calc %.3f "$w") s / cat $(calc %.3f "$cw") s"
        warm "$MAIN"
      fi
    fi
    pin=()
    [ "$x_w" = - ] || x_w=$(calc %.3f "$x_w") x_c=$(calc %.3f "$x_c")
    cores_rows+=("$(printf '  %5d  %7.3f %7.3f   %7s %7s   %6s %6s   %s' "$c" "$xml_w" "$xml_c" "$x_w" "$x_c" "$warm_r" "$cold_r" \
      "$([ "$x_w" != - ] && echo ".xlsx/XML $(calc %.2f "$x_w/$xml_w")")")")
    [ "$warm_r" = - ] || cores_rows+=("         warm: $warm_detail$([ "$cold" = 1 ] && echo "; cold: $cold_detail")")
    cores_peak=$(( ${cores_peak:-0} > peak ? ${cores_peak:-0} : peak ))
    if [ "$c" = "$have" ] && [ "$warm_r" != - ]; then
      goal "XML $scale project / cat, warm, on this machine's $have processors" "$warm_r" "<=" 2
    fi
    if [ "$c" = 8 ] && [ "$warm_r" != - ]; then
      goal "XML $scale project / cat, warm, on 8 processors" "$warm_r" "<=" 1.5
      if [ "$cold" = 1 ]; then goal "XML $scale project / cat, cold, on 8 processors" "$cold_r" "<=" 1.1
      else goal_unmeasured "XML $scale project / cat, cold, on 8 processors" "$cold_why"; fi
    fi
  done
  [ "$cold" = 1 ] || cores_notes+=("  $cold_why")
  if [ "$cat_baseline" != 1 ]; then
    goal_unmeasured "XML $scale project / cat on this machine's $have processors" "--no-cat"
    [ "$have" -lt 8 ] || goal_unmeasured "XML $scale project / cat on 8 processors" "--no-cat"
    return
  fi
  if [ "$have" -lt 8 ]; then
    goal_unmeasured "XML $scale project / cat on 8 processors" "this process may use $have processors"
  elif ! grep -qx 8 <<<"$counts"; then
    goal_unmeasured "XML $scale project / cat on 8 processors" "8 is not among the counts asked for (--cores)"
  fi
}

# Medians over $runs rounds of the tool on project $1 under "${pin[@]}", warm: "wall peak_kb cpu".
tool_walls_cpu() {
  local dir=$1 ws= cs= peak=0 w kb c
  warm "$dir"
  for _ in $(seq "$runs"); do
    clear_tables "$dir"
    read -r w kb _ c _ _ < <(run_tool "$dir" "$tool" cores)
    ws="$ws $w" cs="$cs $c"; [ "$kb" -gt "$peak" ] && peak=$kb
  done
  clear_tables "$dir"
  echo "$(median <<<"$ws") $peak $(median <<<"$cs")"
}

cores_summary() {
  echo
  echo "================ processors (taskset) ================"
  echo "project         $(basename "$MAIN") and its .xlsx twin; medians of $runs rounds; cpu = user + sys"
  echo "  procs  XML wall   cpu s   .xlsx wall  cpu s   tool/cat (XML) warm, cold"
  [ ${#cores_rows[@]} -eq 0 ] || printf '%s\n' "${cores_rows[@]}"
  [ ${#cores_notes[@]} -eq 0 ] || printf '%s\n' "${cores_notes[@]}"
  echo "======================================================"
}
