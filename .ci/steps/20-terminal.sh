#!/usr/bin/env bash
# The program in terminal emulators (tmux, and pyte reading a pseudo-terminal): its screen,
# colours, exit status and job control.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

need_packages tmux python3-pyte
# Reconfigure so the suite finds tmux, then run the terminal tests on the build that `make test`
# made (the program, and the terminal descriptions the tests compile).
cmake -S . -B build >/dev/null
cmake --build build --target steamhp steamhp_test_terminfo
ctest --test-dir build -L terminal --output-on-failure
