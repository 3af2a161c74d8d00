# Helpers for the CI steps. Sourced, not run.
# shellcheck shell=bash

# as_root, install_packages and the package lists the build and the tests need.
. "$(dirname "${BASH_SOURCE[0]}")/../tools/deps.sh"

# Installs the Debian packages among the arguments that are not installed yet.
need_packages() {
  install_packages "$@"
}

# What the program writes for five empty replies, with no terminal.
# shellcheck disable=SC2034 # for the steps
defaults_dialogue='STEAM ENGINE HORSEPOWER CALCULATION

Steam pressure [60 psi] ? Stroke [1.5 in] ? Strokes per minute [1,000] ? Piston diameter [1.5 in] ? If single acting, enter zero for the following:
Con rod diameter for double acting engine [0.25 in] ? 
Primary piston end hp produced = 0.4016 hp
Secondary piston end hp produced = 0.3905 hp
Total horsepower produced = 0.7921 hp'

# The project's version, from the one place that gives it.
# shellcheck disable=SC2034 # for the steps
steamhp_version=$(sed -n 's/^project(steamhp VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
