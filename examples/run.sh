#!/usr/bin/env bash
# Runs the given langexport binary on a fresh copy of the example project.
set -u
tool=$(realpath "${1:-build/app/langexport}")
work=$(mktemp -d)
cp -r "$(dirname "$0")/project/." "$work/"
cd "$work" && "$tool"
echo "exit status: $?"
