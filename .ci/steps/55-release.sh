#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The portable release: the static-pie executable and its tarball, as `make release` makes them.
# The executable must need no loader and no shared library; the test suite runs against it, and
# the program unpacked from the tarball runs with nothing else around it.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh
install_packages $STEAMHP_BUILD_PACKAGES file binutils


release=build-release
version=$steamhp_version
tarball=$release/steamhp-$version-linux-x86_64.tar.gz
top=steamhp-$version-linux-x86_64
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

say "build the release with its tests"
rm -f "$tarball"
make release CMAKE_FLAGS="-DSTEAMHP_WERROR=ON -DBUILD_TESTING=ON" JOBS="$jobs"
ctest --test-dir "$release" --output-on-failure -j "$jobs"

say "the tarball"
tar -tzf "$tarball" | tee "$work/contents"
for f in bin/steamhp share/man/man1/steamhp.1 share/doc/steamhp/README.md share/doc/steamhp/LICENSE \
  share/doc/steamhp/docs/library.md; do
  grep -qx "$top/$f" "$work/contents" || fail "$tarball lacks $top/$f"
done
tar -xzf "$tarball" -C "$work"
program=$work/$top/bin/steamhp

say "a static-pie executable"
file "$program" | tee "$work/file"
grep -q 'static-pie linked' "$work/file" || fail "file does not call it static-pie"
grep -q 'Type: *DYN' <<<"$(readelf -h "$program")" || fail "not position-independent"
! readelf -d "$program" | grep NEEDED || fail "it needs shared libraries"
! readelf -l "$program" | grep -i interp || fail "it asks for a program interpreter"

say "run alone in an empty root"
root=$work/root
mkdir "$root"
cp "$program" "$root/steamhp"
actual=$(printf '\n\n\n\n\n' | as_root chroot "$root" /steamhp)
[ "$actual" = "$defaults_dialogue" ] || fail "with five empty replies it wrote:
$actual"
actual=$(as_root chroot "$root" /steamhp --version)
[ "$(sed -n 1p <<<"$actual")" = "steamhp $version" ] && grep -q '^License MIT' <<<"$actual" ||
  fail "--version wrote '$actual'"
say "passed"
