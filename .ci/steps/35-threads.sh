#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# vpr from several threads, built with clang++ and ThreadSanitizer, which must find no data race.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

# ThreadSanitizer's runtime comes in libclang-rt-14-dev, which clang only recommends.
install_packages clang libclang-rt-14-dev
cmake -S . -B build-tsan -DCMAKE_CXX_COMPILER=clang++ -DSTEAMHP_WERROR=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -g" -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
cmake --build build-tsan -j "$jobs" --target valio_threads_test
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build-tsan/tests/valio_threads_test
