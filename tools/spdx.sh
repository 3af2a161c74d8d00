#!/bin/sh
# SPDX-License-Identifier: MIT
# Every source file of the tree names its licence on its first line (on its second after a "#!"
# line), as an SPDX identifier in the file's own comment syntax:
#
#   sh tools/spdx.sh           adds the line to each tracked source file that lacks it
#   sh tools/spdx.sh --check   only lists the files that lack it, and fails if there is one
#
# Source files are the code, build and script files; data (test corpora, fixtures, JSON) and
# documentation are not. Run from anywhere in a git checkout.
set -eu
cd "$(dirname "$0")/.."

licence="SPDX-License-Identifier: MIT"

# The line for a file, in its comment syntax; nothing for a file that is not source.
spdx_line() {
  case "$1" in
    *.cpp | *.h | *.c | *.js | *.mjs | *.h.in) echo "// $licence" ;;
    *.css | *.map) echo "/* $licence */" ;;
    *.html) echo "<!-- $licence -->" ;;
    man/*.[1-9]) echo ".\\\" $licence" ;;
    *.sh | *.py | *.cmake | *.cmake.in | *.pc.in | */CMakeLists.txt | CMakeLists.txt | \
      Makefile | */Makefile | .ci/run | debian/rules) echo "# $licence" ;;
  esac
}

# Whether the file's first line, or its second after "#!", carries the identifier.
has_spdx() {
  first=$(sed -n '1p' "$1")
  case "$first" in
    '#!'*) sed -n '2p' "$1" | grep -qF "$licence" ;;
    *) printf '%s\n' "$first" | grep -qF "$licence" ;;
  esac
}

add_spdx() {
  file=$1 line=$2 tmp="$1.spdx-tmp"
  if sed -n '1p' "$file" | grep -q '^#!'; then
    { sed -n '1p' "$file"; printf '%s\n' "$line"; sed '1d' "$file"; } >"$tmp"
  else
    { printf '%s\n' "$line"; cat "$file"; } >"$tmp"
  fi
  # Keeps the file's mode (an executable script stays executable).
  cat "$tmp" >"$file"
  rm -f "$tmp"
}

check=false
case "${1:-}" in
  --check) check=true ;;
  "") ;;
  *) echo "usage: sh tools/spdx.sh [--check]" >&2; exit 2 ;;
esac

files=$(git ls-files)
missing=0
for file in $files; do
  [ -f "$file" ] || continue
  line=$(spdx_line "$file")
  [ -n "$line" ] || continue
  has_spdx "$file" && continue
  if $check; then
    echo "no SPDX licence line: $file" >&2
    missing=$((missing + 1))
  else
    add_spdx "$file" "$line"
    echo "added: $file"
  fi
done
if [ "$missing" -gt 0 ]; then
  echo "$missing source file(s) without '$licence'; sh tools/spdx.sh adds it" >&2
  exit 1
fi
