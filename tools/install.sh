#!/bin/sh
# SPDX-License-Identifier: MIT
# `make install` and `make uninstall`:
#
#   sh tools/install.sh install BUILD_DIR PREFIX     cmake --install, into $DESTDIR$PREFIX
#   sh tools/install.sh uninstall BUILD_DIR PREFIX   removes what that wrote
#
# Install keeps CMake's list of the files it wrote (install_manifest.txt) and the folders it made
# that were not there before; uninstall removes exactly those files, then those folders where
# they are left empty, and nothing else.
set -eu

[ $# -eq 3 ] || { echo "usage: sh tools/install.sh install|uninstall BUILD_DIR PREFIX" >&2; exit 2; }
action=$1 build=$2 prefix=$3
root=${DESTDIR:-}$prefix
files=$build/installed-files.txt
dirs=$build/installed-folders.txt

# The folder and each of its parents up to the install root (up to DESTDIR, when there is one).
top=${DESTDIR:-$root}
folders_up_to_root() {
  d=$1
  while :; do
    echo "$d"
    [ "$d" != "$top" ] && [ "$d" != / ] && [ "$d" != . ] || break
    d=$(dirname "$d")
  done
}

case "$action" in
  install)
    before=$build/folders-before-install.txt
    if [ -d "$top" ]; then find "$top" -type d >"$before"; else : >"$before"; fi
    cmake --install "$build" --prefix "$prefix"
    # CMake lists the files under the prefix alone, without DESTDIR and a last line end.
    { cat "$build/install_manifest.txt"; echo; } | sed -e '/^$/d' -e "s|^|${DESTDIR:-}|" >"$files"
    echo "$root" >"$build/installed-root.txt"
    # Deepest first, so that each is empty by the time it is removed.
    while read -r f; do folders_up_to_root "$(dirname "$f")"; done <"$files" | sort -u |
      grep -vxF -f "$before" | awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f 2- >"$dirs" ||
      true
    rm -f "$before"
    ;;
  uninstall)
    if [ ! -f "$files" ]; then
      echo "steamhp: nothing installed from $build (no $files)" >&2
      exit 1
    fi
    if [ "$(cat "$build/installed-root.txt")" != "$root" ]; then
      echo "steamhp: $build was installed in $(cat "$build/installed-root.txt"), not $root" >&2
      exit 1
    fi
    while read -r f; do rm -f "$f"; done <"$files"
    while read -r d; do rmdir "$d" 2>/dev/null || true; done <"$dirs"
    rm -f "$files" "$dirs" "$build/installed-root.txt"
    echo "removed what was installed in $root"
    ;;
  *)
    echo "usage: sh tools/install.sh install|uninstall BUILD_DIR PREFIX" >&2
    exit 2
    ;;
esac
