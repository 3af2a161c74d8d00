#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program, cross-built from Linux with MinGW-w64 and run under Wine: its unit tests,
# the end-to-end and terminal tests against steamhp.exe, its piped transcripts of varied inputs
# compared byte for byte with the Linux program's, its size and the DLLs it needs, and the zip.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

# The package names are single words: split them.
# shellcheck disable=SC2086
install_deps test
install_packages $STEAMHP_WINDOWS_PACKAGES

root=$PWD
windows_dir=$root/build-windows-ci
exe=$windows_dir/bin/steamhp.exe
export WINEPREFIX=$windows_dir/wineprefix WINEDEBUG=-all
work=$(mktemp -d)
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "ci: windows: build and unit tests under Wine"
make windows-test WINDOWS_DIR="$windows_dir" CMAKE_FLAGS=-DSTEAMHP_WERROR=ON

# Only what Windows itself has: no MinGW runtime DLL.
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | sort -u)
echo "ci: windows: steamhp.exe needs: $(echo $dlls)"
for dll in $dlls; do
  case "${dll,,}" in
    kernel32.dll | msvcrt.dll) ;;
    *) echo "ci: windows: steamhp.exe needs $dll, which Windows does not have" >&2; exit 1 ;;
  esac
done

# The Linux program and the end-to-end harness, as `make test` left them.
cmake -S . -B build >/dev/null
cmake --build build -j "$jobs" --target steamhp steamhp_e2e_test
linux=$root/build/bin/steamhp

echo "ci: windows: end-to-end tests against steamhp.exe"
STEAMHP_E2E_BINARY=$exe STEAMHP_E2E_LIBRARY_USERS=$windows_dir/tests \
  STEAMHP_E2E_RUNNER="/usr/bin/env WINEPREFIX=$WINEPREFIX WINEDEBUG=-all $(command -v wine)" \
  build/tests/steamhp_e2e_test

echo "ci: windows: steamhp.exe in a tmux pane"
bash tests/terminal/steamhp_terminal_test.sh --wine "$exe"

# Piped transcripts: the same bytes out, the same error output and status, for each input.
echo "ci: windows: piped transcripts against the Linux program's"
inputs=(
  "all defaults" '\n\n\n\n\n'
  "a real engine" '100\n12\n200\n8\n2\n'
  "single acting" '\n\n\n\n0\n'
  "CRLF line ends" '100\r\n12\r\n200\r\n8\r\n2\r\n'
  "CR alone" '100\r12\r200\n8\n2\n'
  "a 0x1A byte inside a reply" '1\03200\n12\n200\n8\n2\n'
  "a reply of a 0x1A byte" '\032\n12\n\032\032\n8\n2\n'
  "NUL bytes" '1\00000\n\000100\n200\n8\n2\n'
  "units and letters" '80psi\nabc\n200 spm\n8in\n-2\n'
  "exponents and signs" '1e2\n+12\n2e2\n.8e1\n-0\n'
  "dangling exponents" '1e\n2.5e+\n0.25e-\n8\n2\n'
  "hex, infinity, not a number" '0x10\ninf\nnan\n-infinity\n0x1p3\n'
  "decimal comma" '2,5\n12,0\n200\n8\n2\n'
  "huge and tiny" '1e308\n1e-320\n1e400\n8\n2\n'
  "no newline at the end" '100\n12\n200\n8\n2'
  "end of input at the third prompt" '100\n12\n'
  "end of input at once" ''
)
long_line=$(head -c 200 /dev/zero | tr '\0' '1')
i=0
compared=0
differ=0
compare() {
  local name=$1 input=$2
  "$linux" <"$input" >"$work/linux.out" 2>"$work/linux.err" && linux_status=0 || linux_status=$?
  wine "$exe" <"$input" >"$work/windows.out" 2>"$work/windows.err" && windows_status=0 ||
    windows_status=$?
  compared=$((compared + 1))
  if cmp -s "$work/linux.out" "$work/windows.out" && cmp -s "$work/linux.err" "$work/windows.err" &&
    [ "$linux_status" = "$windows_status" ]; then
    echo "  same: $name ($(wc -c <"$work/linux.out") bytes)"
  else
    differ=$((differ + 1))
    echo "  DIFFERENT: $name (status $linux_status on Linux, $windows_status on Windows)" >&2
    diff <(od -c "$work/linux.out") <(od -c "$work/windows.out") >&2 || true
  fi
}
while ((i < ${#inputs[@]})); do
  # The inputs are written as printf formats, for their escapes.
  # shellcheck disable=SC2059
  printf "${inputs[i + 1]}" >"$work/input"
  compare "${inputs[i]}" "$work/input"
  i=$((i + 2))
done
printf '%s\n\n\n\n\n' "$long_line" >"$work/input"
compare "a 200-digit reply" "$work/input"
{ head -c $((1024 * 1024)) /dev/zero | tr '\0' 'x'; printf '\n12\n200\n8\n2\n'; } >"$work/input"
compare "a 1 MiB reply line" "$work/input"
if ((differ > 0)); then
  echo "ci: windows: $differ of $compared transcripts differ from Linux's" >&2
  exit 1
fi
echo "ci: windows: all $compared transcripts are the same as Linux's"

make windows-package WINDOWS_DIR="$windows_dir"
zip=$windows_dir/steamhp-$steamhp_version-windows-x86_64.zip
unzip -l "$zip" | tee "$windows_dir/zip-contents"
grep -q "steamhp-$steamhp_version-windows-x86_64/LICENSE$" "$windows_dir/zip-contents" ||
  { echo "ci: windows: FAILED: the zip lacks LICENSE" >&2; exit 1; }
echo "ci: windows: steamhp.exe is $(stat -c %s "$exe") bytes as built;" \
  "$(unzip -l "$zip" | awk '/steamhp.exe$/ { print $1 }') bytes stripped in the zip"
