#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The same sources with clang++: a plain build that must be warning-free, and the whole suite once
# more built with AddressSanitizer and UndefinedBehaviorSanitizer, which stop at the first error.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

# The sanitizers' runtimes come in libclang-rt-14-dev, which clang only recommends.
install_packages clang libclang-rt-14-dev
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

build_and_test() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DSTEAMHP_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

build_and_test build-clang
build_and_test build-sanitize -DSTEAMHP_SANITIZE=ON
