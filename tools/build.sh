#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds steamhp and runs it, or its tests, on a Debian or Ubuntu machine, installing first what
# that job needs and the machine lacks (as root, or through sudo).
#
#   sh tools/build.sh run [ARG...]   builds the program alone and starts it with the arguments
#   sh tools/build.sh test           builds everything and runs every test
#   sh tools/build.sh deps build|test
#                                    only installs what building, or also testing, needs
#
# For `run`, what the installer and the build say goes to standard error, so that standard output
# carries the program's own output only. CMAKE_FLAGS, BUILD_DIR and JOBS in the environment reach
# the Makefile.
set -eu
cd "$(dirname "$0")/.."
. tools/deps.sh

usage() {
  echo "usage: sh tools/build.sh run [ARG...] | test | deps build|test" >&2
  exit 2
}

[ $# -gt 0 ] || usage
job=$1
shift
case "$job" in
  run)
    install_deps build
    BUILD_DIR=${BUILD_DIR:-build}
    export BUILD_DIR
    make program >&2
    exec "$BUILD_DIR/bin/steamhp" "$@"
    ;;
  test)
    [ $# -eq 0 ] || usage
    install_deps test
    exec make test
    ;;
  deps)
    [ $# -eq 1 ] || usage
    install_deps "$1"
    ;;
  *) usage ;;
esac
