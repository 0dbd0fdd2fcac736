#!/usr/bin/env bash
# Runs the given langexport binary on a fresh copy of the example project, then
# shows every table it wrote. The copy is left in place for a closer look.
set -u
tool=$(realpath "${1:-build/app/langexport}")
work=$(mktemp -d)
cp -r "$(dirname "$0")/project/." "$work/"
cd "$work" || exit 1
"$tool"
status=$?
echo "exit status: $status"
echo "project copy: $work"
for table in 工具库文件/client_csv_config/*.csv; do
  [ -e "$table" ] || continue
  echo
  echo "== $table"
  cat "$table"
done
exit "$status"
