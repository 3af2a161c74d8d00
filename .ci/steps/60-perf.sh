#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Performance work: the precision search and the engineering form against their plain versions on
# a million reals of each kind (the test suite compares fewer), and the benchmarks built and run
# briefly, with a few rounds of the whole-run comparisons against the C dialogue (the static
# release and the default build). Short runs on a CI machine only show that the benchmarks work;
# their figures are not checked.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

install_packages $STEAMHP_BENCH_PACKAGES
VALIO_DIFFERENTIAL_COUNT=1000000 build/tests/valio_differential_test
make bench CMAKE_FLAGS=-DSTEAMHP_WERROR=ON BENCH_ARGS=--benchmark_min_time=0.01
make release CMAKE_FLAGS=-DSTEAMHP_WERROR=ON
ROUNDS=3 RUNS=30 bash bench/whole_run.sh build-bench build-release
