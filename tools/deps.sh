# SPDX-License-Identifier: MIT
# What building and testing steamhp need from a Debian or Ubuntu machine, and how to install the
# part of it that is missing. Sourced, not run, by tools/build.sh and the CI scripts; POSIX sh.

# A C++17 compiler with make, CMake, and the terminfo library's headers.
STEAMHP_BUILD_PACKAGES="build-essential cmake libncurses-dev"
# GoogleTest, a locale with a decimal comma for the locale test, and the terminal emulators that
# the tests in a terminal drive.
STEAMHP_TEST_PACKAGES="googletest libgtest-dev locales tmux python3-pyte"
STEAMHP_TEST_LOCALE=de_DE.UTF-8
# The Windows build from Linux, on top of the build and test packages (whose googletest gives the
# cross compiler GoogleTest's sources): MinGW-w64 (the win32 thread model), Wine to run it, and
# groff for the plain-text manual in the zip.
STEAMHP_WINDOWS_PACKAGES="g++-mingw-w64-x86-64-win32 wine wine64 groff-base"

deps_say() {
  echo "steamhp: $*" >&2
}

# Runs a command as root, through sudo when not root already.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

deps_apt_get() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -qq "$@" </dev/null >&2
}

deps_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -x "install ok installed" >/dev/null
}

# Whether the package lists know every one of the packages.
deps_known() {
  for deps_p in "$@"; do
    apt-cache show --no-all-versions "$deps_p" >/dev/null 2>&1 || return 1
  done
}

# Refreshes the package lists, at most once for the process and the programs it starts.
deps_refresh_lists() {
  [ -z "${STEAMHP_APT_UPDATED:-}" ] || return 1
  STEAMHP_APT_UPDATED=1
  export STEAMHP_APT_UPDATED
  deps_say "refreshing the package lists"
  deps_apt_get update
}

# Installs the Debian packages among the arguments that are not installed yet. The package lists
# are refreshed first when they do not know one of them (a fresh machine has none), or when the
# install fails on lists that are out of date.
install_packages() {
  deps_missing=""
  for deps_p in "$@"; do
    deps_installed "$deps_p" || deps_missing="$deps_missing $deps_p"
  done
  [ -n "$deps_missing" ] || return 0
  if ! command -v apt-get >/dev/null 2>&1; then
    deps_say "no apt-get here: install the equivalents of$deps_missing yourself"
    return 1
  fi
  if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
    deps_say "installing$deps_missing needs root: run this as root, or install sudo"
    return 1
  fi
  deps_say "installing$deps_missing"
  # The package names are single words: split them.
  # shellcheck disable=SC2086
  if ! deps_known $deps_missing; then deps_refresh_lists || true; fi
  # shellcheck disable=SC2086
  deps_apt_get install -y --no-install-recommends $deps_missing && return 0
  deps_refresh_lists || return 1
  # shellcheck disable=SC2086
  deps_apt_get install -y --no-install-recommends $deps_missing
}

# Generates the test locale unless the system has it.
install_test_locale() {
  deps_language=${STEAMHP_TEST_LOCALE%.*}
  # `locale -a` spells it de_DE.utf8 on Debian. Its list is read whole before it is searched: a
  # search that stops at the first match would end `locale` with SIGPIPE under pipefail.
  deps_locales=$(locale -a 2>/dev/null)
  printf '%s\n' "$deps_locales" | grep -ix "$deps_language\\.utf-\\{0,1\\}8" >/dev/null && return 0
  deps_say "generating the locale $STEAMHP_TEST_LOCALE"
  as_root localedef -i "$deps_language" -f UTF-8 "$STEAMHP_TEST_LOCALE"
}

# Everything the build needs; with "test", everything the tests need too.
install_deps() {
  case "$1" in
    build)
      # shellcheck disable=SC2086
      install_packages $STEAMHP_BUILD_PACKAGES
      ;;
    test)
      # shellcheck disable=SC2086
      install_packages $STEAMHP_BUILD_PACKAGES $STEAMHP_TEST_PACKAGES && install_test_locale
      ;;
    *)
      deps_say "unknown set of packages '$1' (build or test)"
      return 1
      ;;
  esac
}
