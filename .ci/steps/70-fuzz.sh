#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets for libFuzzer with clang++ and runs each for a bounded time. Any crash,
# sanitizer report, timeout, memory blow-up or broken property fails the step; the input that did
# it is printed so it can become a regression case in fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

# libFuzzer, like the sanitizers, comes in libclang-rt-14-dev.
install_packages clang libclang-rt-14-dev

root=$PWD
build=$root/build-fuzz-ci
seconds=${FUZZ_SECONDS:-60}
CXX=clang++ cmake -S . -B "$build" -DSTEAMHP_FUZZ=ON -DSTEAMHP_WERROR=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(reply_fuzzer format_fuzzer dialogue_fuzzer)
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

# Options of one target beyond the common ones.
target_options() {
  case "$1" in
    format_fuzzer) echo "-dict=$root/fuzz/format_fuzzer.dict -max_len=160" ;;
    dialogue_fuzzer) echo "-max_len=65536" ;;
  esac
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for t in "${targets[@]}"; do
  echo "ci: fuzzing $t for ${seconds}s"
  mkdir -p "$work/$t/corpus" "$work/$t/found"
  # New inputs go to the scratch corpus first named; the committed one is only read.
  # shellcheck disable=SC2046
  if ! "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/$t/found/" $(target_options "$t") \
      "$work/$t/corpus" "$root/fuzz/corpus/$t" >"$work/$t/log" 2>&1; then
    tail -n 60 "$work/$t/log"
    for f in "$work/$t/found/"*; do
      [ -e "$f" ] && echo "ci: $t failed on $(basename "$f"), base64: $(base64 -w0 "$f")"
    done
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$work/$t/log" | sed "s/^/ci: $t /"
done
