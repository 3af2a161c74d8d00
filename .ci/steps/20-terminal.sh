#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program in terminal emulators (tmux, and pyte reading a pseudo-terminal): its screen,
# colours, exit status and job control. The suite's own run has these tests too, but there they
# skip where an emulator is missing; here they must run.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

install_packages tmux python3-pyte
# Configured again in case the build was configured before the emulators were installed (the
# tests are added only where they are found), then run on the build that `make test` made (the
# program, and the terminal descriptions the tests compile).
cmake -S . -B build >/dev/null
cmake --build build -j "$jobs" --target steamhp steamhp_test_terminfo
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest --test-dir build -L terminal --output-on-failure --no-tests=error | tee "$log"
if grep -i 'skipped' "$log"; then fail "a terminal test was skipped"; fi
