#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over every source file under src/ and
# fails on any finding, including a file clang cannot parse.
#   scripts/lint.sh [build-dir] [file...]   default build/, every file under src/
# Needs the build dir's compile_commands.json (scripts/build.sh writes it). Runs one
# clang-tidy per core; each file's findings print together.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
db=$dir/compile_commands.json
if [ ! -f "$db" ]; then
  echo "lint: $db not found; run scripts/build.sh first" >&2
  exit 2
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  # One "file" entry per line, as CMake writes the database.
  mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db" | grep "^$PWD/src/" | sort -u)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "lint: no source files under src/ in $db" >&2
  exit 2
fi
start=$(date +%s)
status=0
printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$(nproc)" sh -c '
  out=$(clang-tidy -p "$0" --quiet --warnings-as-errors="*" "$1" 2>&1) && exit 0
  printf "%s\n" "$out" | grep -v "warnings\{0,1\} generated\.$"
  exit 1' "$dir" || status=1
echo "lint: ${#files[@]} files in $(($(date +%s) - start)) s: $([ $status -eq 0 ] && echo clean || echo FINDINGS)"
exit $status
