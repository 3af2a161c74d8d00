#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library with its own real <-> text conversions, which it uses where the standard library
# has no floating-point <charconv>: the whole suite, the differential test among it, must pass
# with them as with <charconv>.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

cmake -S . -B build-fallback -DBUILD_TESTING=ON -DSTEAMHP_WERROR=ON -DVALIO_FORCE_CHARS_FALLBACK=ON
cmake --build build-fallback -j "$jobs"
ctest --test-dir build-fallback --output-on-failure -j "$jobs"
