# SPDX-License-Identifier: MIT
# Helpers for the CI steps. Sourced, not run.
# shellcheck shell=bash

# as_root, install_packages (the Debian packages among its arguments that are not installed
# yet), deps_installed and the package lists the build and the tests need.
. "$(dirname "${BASH_SOURCE[0]}")/../tools/deps.sh"

# Messages of the step that sources this, under its name ("50-install: ...").
ci_step=$(basename "$0" .sh)
say() { echo "$ci_step: $*"; }
fail() {
  echo "$ci_step: FAILED: $*" >&2
  exit 1
}

# How many jobs builds and test runs take: JOBS when set, else one per processor.
# shellcheck disable=SC2034 # for the steps
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# What the program writes for five empty replies, with no terminal (its final newline dropped,
# as a command substitution drops it), from the fixture the C++ and browser tests read too.
# shellcheck disable=SC2034 # for the steps
defaults_dialogue=$(cat "$(dirname "${BASH_SOURCE[0]}")/../tests/support/all_defaults_dialogue.txt")

# The project's version, from the one place that gives it.
# shellcheck disable=SC2034 # for the steps
steamhp_version=$(sed -n 's/^project(steamhp VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# What the CMake consumer project (tests/consumer/cmake) writes.
# shellcheck disable=SC2034 # for the steps
cmake_consumer_output="valio = $steamhp_version
Total = 1,234,567.25
Count = 1,000
vpr ERROR"
