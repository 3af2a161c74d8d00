#!/usr/bin/env bash
# The project as others get it: installed into a temporary prefix and used from there (the program,
# its manual page, two consumer projects of the library), then as Debian packages installed into
# the system, checked and removed again.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh
need_packages build-essential cmake dpkg-dev file man-db groff-base pkg-config

say() { echo "50-install: $*"; }
fail() {
  echo "50-install: FAILED: $*" >&2
  exit 1
}

# Compares a command's output with what it should be.
expect_output() {
  local what=$1 expected=$2 actual=$3
  [ "$actual" = "$expected" ] && return 0
  printf '%s\n--- expected\n%s\n--- got\n%s\n' "$what" "$expected" "$actual" >&2
  fail "$what"
}

work=$(mktemp -d)
packages_installed=""
cleanup() {
  if [ -n "$packages_installed" ]; then as_root dpkg -r $packages_installed >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

cmake_consumer_output='Total = 1,234,567.25
Count = 1,000
vpr ERROR'
pkgconfig_consumer_output='Steam pressure [60 psi] ? Pressure = 75.0'

# Runs a consumer executable and checks what it writes.
check_consumers() {
  local where=$1 cmake_exe=$2 pkgconfig_exe=$3
  expect_output "CMake consumer ($where)" "$cmake_consumer_output" "$("$cmake_exe" </dev/null)"
  expect_output "pkg-config consumer ($where)" "$pkgconfig_consumer_output" \
    "$(printf '75\n' | "$pkgconfig_exe")"
}

check_manual_page() {
  local page=$1 warnings
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man reports for $page: $warnings"
  MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q 'steamhp - indicated horsepower' ||
    fail "$page does not render its NAME line"
}

version=$(sed -n 's/^project(steamhp VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
say "manual page in the tree"
check_manual_page man/steamhp.1
grep -q "^\\.TH STEAMHP 1 .* \"steamhp $version\"" man/steamhp.1 ||
  fail "man/steamhp.1 does not name version $version"

say "build and install into a temporary prefix"
cmake -S . -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DSTEAMHP_WERROR=ON \
  >/dev/null
cmake --build "$work/build" -j "$(nproc)" >/dev/null
prefix=$work/prefix
cmake --install "$work/build" --prefix "$prefix" >/dev/null
for f in bin/steamhp share/man/man1/steamhp.1 include/valio/valio.h include/valio/typed.h \
  include/console/console.h; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
libdir=$(dirname "$(find "$prefix" -name libvalio.a)")
for f in libvalio.a libvalio_console.a cmake/valio/valioConfig.cmake \
  cmake/valio/valioConfigVersion.cmake pkgconfig/valio.pc; do
  [ -f "$libdir/$f" ] || fail "not installed: $libdir/$f"
done
check_manual_page "$prefix/share/man/man1/steamhp.1"
expect_output "installed steamhp with the defaults" "$defaults_dialogue" \
  "$(printf '\n\n\n\n\n' | "$prefix/bin/steamhp")"

say "consumers of the installed library"
cmake -S tests/consumer/cmake -B "$work/consumer-cmake" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/consumer-cmake" >/dev/null
if cmake -S tests/consumer/cmake -B "$work/consumer-v2" -DCMAKE_PREFIX_PATH="$prefix" \
  -DVALIO_VERSION=2 >/dev/null 2>&1; then
  fail "find_package(valio 2) accepted version 1"
fi
mkdir -p "$work/consumer-pc"
expect_output "pkg-config --modversion valio" "$version" \
  "$(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --modversion valio)"
PKG_CONFIG_PATH="$libdir/pkgconfig" make -s -C tests/consumer/pkgconfig OUT="$work/consumer-pc"
check_consumers "prefix" "$work/consumer-cmake/consumer" "$work/consumer-pc/consumer"

say "Debian packages"
(cd "$work/build" && cpack -B "$work/packages" >/dev/null)
runtime_deb=$(ls "$work"/packages/steamhp_*.deb)
dev_deb=$(ls "$work"/packages/libvalio-dev_*.deb)
# The program carries its C++ runtime (calc/CMakeLists.txt), so the C library is what it needs.
dpkg-deb -f "$runtime_deb" Depends | grep -q 'libc6' || fail "steamhp lacks its dependencies"
for p in steamhp libvalio-dev; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    fail "$p is installed already; not touching it"
  fi
done
packages_installed="steamhp libvalio-dev"
# Some images keep manual pages out of packages; this one is the point of the check.
as_root dpkg --path-include='/usr/share/man/man1/steamhp.1*' -i "$runtime_deb" "$dev_deb" \
  >/dev/null
[ "$(command -v steamhp)" = /usr/bin/steamhp ] || fail "steamhp is not on the PATH"
expect_output "packaged steamhp with the defaults" "$defaults_dialogue" \
  "$(printf '\n\n\n\n\n' | steamhp)"
page=$(man -w steamhp) || fail "man -w does not find steamhp(1)"
check_manual_page "$page"
cmake -S tests/consumer/cmake -B "$work/system-cmake" >/dev/null
cmake --build "$work/system-cmake" >/dev/null
mkdir -p "$work/system-pc"
make -s -C tests/consumer/pkgconfig OUT="$work/system-pc"
check_consumers "system" "$work/system-cmake/consumer" "$work/system-pc/consumer"

as_root dpkg -r steamhp libvalio-dev >/dev/null
packages_installed=""
[ ! -e /usr/bin/steamhp ] && ! man -w steamhp >/dev/null 2>&1 || fail "dpkg -r left steamhp behind"
[ ! -e /usr/lib/cmake/valio ] || fail "dpkg -r left the valio package behind"
say "passed"
