#!/bin/sh
# tools/setup-debian against stand-ins for id, dpkg-query, apt-get and sudo: what it installs,
# how (as root, through sudo, or only the line to run as root), and its exit status. The
# stand-ins are all it finds on its PATH, so nothing is installed for real.
# Usage: setup_debian_test.sh path/to/tools/setup-debian
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fake="$work/bin"
mkdir "$fake"

# The user id is $FAKE_UID; a package is installed when it is named in $FAKE_INSTALLED.
cat >"$fake/id" <<'EOF'
#!/bin/sh
echo "$FAKE_UID"
EOF
cat >"$fake/dpkg-query" <<'EOF'
#!/bin/sh
for package; do :; done
for installed in $FAKE_INSTALLED; do
  if [ "$installed" = "$package" ]; then printf 'install ok installed'; exit 0; fi
done
echo "dpkg-query: no packages found matching $package" >&2
exit 1
EOF
# apt-get and sudo write what they were asked to the log; apt-get fails when $FAKE_APT_FAILS is set.
cat >"$fake/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $* (frontend ${DEBIAN_FRONTEND:-none})" >>"$FAKE_LOG"
[ -z "${FAKE_APT_FAILS:-}" ]
EOF
cat >"$fake/sudo" <<'EOF'
#!/bin/sh
echo "sudo:" >>"$FAKE_LOG"
exec "$@"
EOF
chmod +x "$fake"/*
nosudo="$work/nosudo"
mkdir "$nosudo"
for tool in id dpkg-query apt-get; do ln -s "$fake/$tool" "$nosudo/$tool"; done

failures=0
# check NAME PATH UID INSTALLED APT_FAILS ARGUMENT EXPECTED_STATUS EXPECTED_STDOUT EXPECTED_LOG
check() {
  name=$1
  log="$work/log"
  : >"$log"
  # shellcheck disable=SC2086  # an empty argument is no argument
  out=$(env -i PATH="$2" FAKE_UID="$3" FAKE_INSTALLED="$4" FAKE_APT_FAILS="$5" FAKE_LOG="$log" \
    /bin/sh "$script" $6 2>"$work/stderr")
  status=$?
  if [ "$status" != "$7" ] || [ "$out" != "$8" ] || [ "$(cat "$log")" != "$9" ]; then
    failures=$((failures + 1))
    echo "FAILED: $name"
    echo "  status $status (expected $7)"
    echo "  stdout: $out"
    echo "  expected stdout: $8"
    echo "  log: $(cat "$log")"
    echo "  expected log: $9"
    echo "  stderr: $(cat "$work/stderr")"
  else
    echo "ok: $name"
  fi
}

all="cmake make g++ libdeflate-dev libgtest-dev python3 python3-jsonschema"
nl='
'
check "root, everything installed: nothing to do, no network" \
  "$fake" 0 "$all" "" tests 0 "" ""
check "root, nothing installed: the build's packages" \
  "$fake" 0 "" "" build 0 "" \
  "apt-get update -qq (frontend noninteractive)${nl}apt-get install -y -qq --no-install-recommends cmake make g++ libdeflate-dev (frontend noninteractive)"
check "no argument is the build" \
  "$fake" 0 "make" "" "" 0 "" \
  "apt-get update -qq (frontend noninteractive)${nl}apt-get install -y -qq --no-install-recommends cmake g++ libdeflate-dev (frontend noninteractive)"
check "root, some installed: only the tests' missing ones" \
  "$fake" 0 "cmake g++" "" tests 0 "" \
  "apt-get update -qq (frontend noninteractive)${nl}apt-get install -y -qq --no-install-recommends make libdeflate-dev libgtest-dev python3 python3-jsonschema (frontend noninteractive)"
check "not root, with sudo: through sudo" \
  "$fake" 1000 "cmake make g++" "" tests 0 "" \
  "sudo:${nl}apt-get update -qq (frontend none)${nl}sudo:${nl}apt-get install -y -qq --no-install-recommends libdeflate-dev libgtest-dev python3 python3-jsonschema (frontend none)"
check "not root, no sudo: the line to run as root, exit 1" \
  "$nosudo" 1000 "cmake g++" "" build 1 "apt-get install --no-install-recommends make libdeflate-dev" ""
check "not root, no sudo, everything installed: nothing to do" \
  "$nosudo" 1000 "$all" "" tests 0 "" ""
check "apt-get fails: so does the setup" \
  "$fake" 0 "" "yes" build 1 "" "apt-get update -qq (frontend noninteractive)"
check "unknown argument: usage, exit 2" \
  "$fake" 0 "" "" everything 2 "" ""
check "no apt-get: exit 1, nothing run" \
  "$work" 0 "" "" build 1 "" ""

[ "$failures" = 0 ]
