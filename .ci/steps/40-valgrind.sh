#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The end-to-end runs again, each program run under valgrind's memcheck: no memory error and no
# leak of any kind, whether the program exits or a signal ends it.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

install_packages valgrind
cmake --build build --target steamhp steamhp_e2e_test
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
export STEAMHP_E2E_RUNNER="$(command -v valgrind) --tool=memcheck --error-exitcode=99
  --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all
  --suppressions=$PWD/.ci/valgrind.supp --log-file=$logs/%p.log"
build/tests/steamhp_e2e_test

# A run that a signal ended has no exit status to carry valgrind's verdict; its log does.
runs=0
for log in "$logs"/*.log; do
  runs=$((runs + 1))
  if ! grep -q "ERROR SUMMARY: 0 errors from 0 contexts" "$log"; then
    cat "$log"
    echo "ci: valgrind found errors in $log" >&2
    exit 1
  fi
done
[ "$runs" -gt 0 ] || { echo "ci: no valgrind log" >&2; exit 1; }
echo "ci: $runs runs under valgrind, 0 errors, 0 leaks"
