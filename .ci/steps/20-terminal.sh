#!/usr/bin/env bash
# The program in a real terminal emulator (tmux): its screen, colours and exit status.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

need_packages tmux
# Reconfigure so the suite finds tmux, then run the terminal test on the build that `make test` made.
cmake -S . -B build >/dev/null
cmake --build build --target steamhp
ctest --test-dir build -L terminal --output-on-failure
