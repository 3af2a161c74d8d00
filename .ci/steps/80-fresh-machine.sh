#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's two commands on a freshly made minimal Debian 12, as a new user would run them in a
# copy of the source tree: no compiler, no make, no sudo and no package lists to begin with. As
# root, the run command with five empty replies must print the all-defaults dialogue having built
# the program alone, then the test command must pass every test. In a second fresh copy, a user
# without root runs the test command, which installs through sudo. Each command's time is printed.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib.sh

# As root (chroot, mounts), in a mount namespace of its own: the mounts made here vanish with it,
# whatever ends it.
if [ -z "${STEAMHP_FRESH_NAMESPACE:-}" ]; then
  install_packages mmdebstrap
  as_root unshare --mount --propagation private \
    env STEAMHP_FRESH_NAMESPACE=1 ${JOBS:+JOBS=$JOBS} bash "$0" "$@"
  exit
fi

suite=bookworm
# Debian's archive as this machine's apt reaches it: its own sources, deb822 or one-line style.
mirror=""
for sources in /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list; do
  if [ -s "$sources" ] && grep -q '^[^#]' "$sources"; then
    mirror=$sources
    break
  fi
done
user=newuser


work=$(mktemp -d /var/tmp/steamhp-fresh.XXXXXX)
mounts=()
cleanup() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount "${mounts[i]}" || umount -l "${mounts[i]}"; done
  # Never into a file system still mounted below the copies.
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

# The README's first indented block: the run command, then the test command.
mapfile -t commands < <(awk '/^    / { sub(/^ +/, ""); sub(/ *#.*$/, ""); print; seen = 1; next }
                             seen { exit }' README.md)
[ ${#commands[@]} -eq 2 ] || fail "README.md's first command block has ${#commands[@]} lines, not 2"
run_command=${commands[0]}
test_command=${commands[1]}

seconds_since() { awk -v s="$1" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }'; }

# A fresh copy of the minimal system at $1, with what programs there need mounted.
new_machine() {
  local root=$1
  cp -a "$work/base" "$root"
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc" && mounts+=("$root/proc")
  mount --bind /dev "$root/dev" && mounts+=("$root/dev")
  mount --bind /dev/pts "$root/dev/pts" && mounts+=("$root/dev/pts")
}

# Copies the source tree, as the working tree has it, to $2 in the machine at $1, owned by $3.
copy_tree() {
  local root=$1 tree=$2 owner=$3
  mkdir -p "$root$tree"
  git ls-files -z -co --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -C "$root$tree" -xf -
  chroot "$root" chown -R "$owner:$owner" "$tree"
}

# Runs a shell command line in the machine at $1 as $2 (root or the user), in the source tree, with
# a login's plain environment; standard input passes through.
on_machine() {
  local root=$1 who=$2 tree=$3 line=$4 home=/root
  [ "$who" = root ] || home=/home/$who
  env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME="$home" \
    LANG=C.UTF-8 ${JOBS:+JOBS=$JOBS} chroot --userspec="$who:$who" "$root" \
    sh -c "cd '$tree' && $line"
}

# Runs a README command, printing its time; its output goes to $work/$name.out and .err.
timed() {
  local name=$1 root=$2 who=$3 tree=$4 line=$5 start status=0
  say "$who\$ $line"
  start=$(date +%s.%N)
  on_machine "$root" "$who" "$tree" "$line" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  say "$who\$ $line: $(seconds_since "$start") s, status $status"
  grep -h -e '^steamhp: ' -e '% tests passed' "$work/$name.err" "$work/$name.out" | sed 's/^/  /'
  if [ $status -ne 0 ]; then
    tail -n 40 "$work/$name.out" "$work/$name.err" >&2
    fail "$line as $who"
  fi
}

expect_all_tests_passed() {
  local log=$1
  grep -q '^100% tests passed' "$log" || { tail -n 40 "$log" >&2; fail "not every test passed"; }
  if grep '(Skipped)' "$log" >&2; then fail "tests skipped on a machine set up for them"; fi
}

[ -n "$mirror" ] || fail "no apt sources on this machine to take Debian's archive from"
say "a minimal Debian $suite from the archive in $mirror"
start=$(date +%s.%N)
mmdebstrap --quiet --variant=minbase --mode=root "$suite" "$work/base" "$mirror"
say "mmdebstrap: $(seconds_since "$start") s"
for tool in c++ make cmake sudo; do
  [ -z "$(chroot "$work/base" sh -c "command -v $tool" || true)" ] || fail "the base has $tool"
done
if compgen -G "$work/base/var/lib/apt/lists/*_Packages*" >/dev/null; then
  fail "the base has package lists"
fi

say "as root: the run command with five empty replies, then the test command"
tree=/root/steamhp
new_machine "$work/root"
copy_tree "$work/root" "$tree" root
timed run "$work/root" root "$tree" "$run_command" < <(printf '\n\n\n\n\n')
if [ "$(cat "$work/run.out")" != "$defaults_dialogue" ]; then
  printf -- '--- expected\n%s\n--- got\n' "$defaults_dialogue" >&2
  cat "$work/run.out" >&2
  fail "the run command's output is not the all-defaults dialogue"
fi
[ ! -e "$work/root$tree/build/tests" ] || fail "the run command built the tests"
if chroot "$work/root" dpkg-query -W googletest >/dev/null 2>&1; then
  fail "the run command installed what only the tests need"
fi
timed test "$work/root" root "$tree" "$test_command" </dev/null
expect_all_tests_passed "$work/test.out"

say "as a user with sudo: the test command alone"
new_machine "$work/user"
chroot "$work/user" sh -c "apt-get -qq update && apt-get -qq install -y sudo >/dev/null &&
  rm -rf /var/lib/apt/lists/* && useradd -m $user &&
  echo '$user ALL=(ALL) NOPASSWD: ALL' >/etc/sudoers.d/$user" </dev/null >"$work/sudo.log" 2>&1 ||
  { cat "$work/sudo.log" >&2; fail "setting up the user with sudo"; }
copy_tree "$work/user" "/home/$user/steamhp" "$user"
timed sudo-test "$work/user" "$user" "/home/$user/steamhp" "$test_command" </dev/null
expect_all_tests_passed "$work/sudo-test.out"
say "passed"
