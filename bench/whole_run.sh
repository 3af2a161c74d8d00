#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times whole runs of steamhp against bench/dialogue_baseline.c, the same dialogue written in C
# with printf and scanf, in two pairs:
#
#   static   the static-pie release binary against the C program as it is normally linked
#            (goal: at most 0.9, since the static binary has no dynamic loading to do);
#   default  the default build against the C program linked with the same shared libraries
#            (goal: at most 1.05). The list is read from the default build's NEEDED entries, so
#            it follows the program: libm, libc and whatever else it comes to link.
#
# Each round times both programs of a pair with hyperfine, in alternating order from one round
# to the next, and takes their median times' ratio; the result is the median ratio over the
# rounds. A machine whose speed drifts so treats both programs of a pair alike.
#
# The timed runs start with no shell in between and read an empty standard input: its end is an
# empty reply, so all take every default, as with five empty lines on a pipe. That they write the
# same dialogue when given those five lines on a pipe is checked first.
#
#   bench/whole_run.sh [BUILD_DIR [RELEASE_DIR]]
#       BUILD_DIR    the default build with the benchmarks, as `make bench` leaves it (build-bench)
#       RELEASE_DIR  the static release build, as `make release` leaves it (build-release)
#   ROUNDS=10 RUNS=200 bench/whole_run.sh
#
# Needs hyperfine (Debian package hyperfine) and readelf (binutils). With valgrind installed it
# also counts the instructions of one piped dialogue of each program (callgrind), which, unlike
# the times, come out the same from one run to the next.
set -euo pipefail

build=${1:-build-bench}
release=${2:-build-release}
rounds=${ROUNDS:-10}
runs=${RUNS:-200}
steamhp=$build/bin/steamhp
static_steamhp=$release/bin/steamhp
baseline=$build/bin/dialogue_baseline
# The report is also left in the build folder, where the documents point for the figures.
report=$build/whole-run.txt

fail() {
  echo "whole_run: $*" >&2
  exit 1
}

[ -x "$steamhp" ] && [ -x "$baseline" ] || fail "no $steamhp or $baseline; run 'make bench' first"
exec > >(tee "$report")
[ -x "$static_steamhp" ] || fail "no $static_steamhp; run 'make release' first"
command -v hyperfine >/dev/null || fail "needs hyperfine"
command -v readelf >/dev/null || fail "needs readelf"

needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort; }

[ -z "$(needed "$static_steamhp")" ] && ! grep -q INTERP <<<"$(readelf -l "$static_steamhp")" ||
  fail "$static_steamhp is not a static executable"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The C program once more, compiled as the build compiled it and linked with every shared
# library the default build needs, whether it uses them or not.
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
build_type=$(cache_value CMAKE_BUILD_TYPE)
read -r -a c_flags <<<"$(cache_value CMAKE_C_FLAGS) $(cache_value "CMAKE_C_FLAGS_${build_type^^}")"
libraries=$(needed "$steamhp")
linked_baseline=$work/dialogue_baseline_linked
"$(cache_value CMAKE_C_COMPILER)" "${c_flags[@]}" -I steamhp -o "$linked_baseline" bench/dialogue_baseline.c \
  -Wl,--no-as-needed $(printf -- '-l:%s ' $libraries)
[ "$(needed "$linked_baseline")" = "$libraries" ] ||
  fail "the C program did not get the libraries of $steamhp: $(needed "$linked_baseline" | xargs)"

# Each program runs from a copy made here, so that all four files are written alike. How a file
# was written shows in the times of the programs started from it: written in small pieces, as
# the linker writes its output (or dd bs=4k), the default build ran 4 to 5 % slower and the
# static release about 12 % slower than the same bytes written by cp or dd bs=1M, presumably
# from the page cache keeping them in small pages; the small C program ran as fast either way.
copy_of() {
  mkdir "$work/$1"
  cp "$2" "$work/$1/"
  echo "$work/$1/${2##*/}"
}
steamhp=$(copy_of default "$steamhp")
static_steamhp=$(copy_of static "$static_steamhp")
baseline=$(copy_of c "$baseline")
linked_baseline=$(copy_of c+libs "$linked_baseline")

# All must write the same dialogue, or the comparison means nothing.
printf '\n\n\n\n\n' >"$work/replies"
"$baseline" <"$work/replies" >"$work/expected"
for program in "$steamhp" "$static_steamhp" "$linked_baseline"; do
  "$program" <"$work/replies" >"$work/actual"
  cmp -s "$work/actual" "$work/expected" || {
    diff "$work/actual" "$work/expected" >&2 || true
    fail "$program and $baseline write different dialogues"
  }
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Times `a` and `b` in the order the round gives; prints a's and b's median in ms and a / b.
time_pair() {
  local round=$1 a=$2 b=$3
  local order=("$a" "$b")
  [ $((round % 2)) -eq 0 ] && order=("$b" "$a")
  hyperfine --shell=none --style none --warmup 10 --runs "$runs" --export-csv "$work/round.csv" \
    "${order[@]}" >/dev/null 2>&1
  # Columns: command,mean,stddev,median,...; one row per program.
  awk -F, -v a="$a" -v b="$b" '$1 == a { ta = $4 } $1 == b { tb = $4 }
    END { printf "%10.3f %10.3f %7.3f", ta * 1000, tb * 1000, ta / tb }' "$work/round.csv"
}

printf '%-5s | %10s %10s %7s | %10s %10s %7s\n' round "static ms" "C ms" ratio \
  "default ms" "C+libs ms" ratio
for round in $(seq "$rounds"); do
  printf '%-5s | %s | %s\n' "$round" "$(time_pair "$round" "$static_steamhp" "$baseline")" \
    "$(time_pair "$round" "$steamhp" "$linked_baseline")" | tee -a "$work/rounds"
done
echo "median ratios over $rounds rounds of $runs runs each:"
printf '  static-pie steamhp / C program:                  %s  (goal at most 0.9)\n' \
  "$(awk '{ print $5 }' "$work/rounds" | median)"
printf '  default steamhp / C program with its libraries:  %s  (goal at most 1.05)\n' \
  "$(awk '{ print $9 }' "$work/rounds" | median)"
echo "  (the libraries: $(echo $libraries))"

# Instructions of one piped dialogue, the dynamic loader's among them.
if command -v valgrind >/dev/null; then
  instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" <"$work/replies" 2>&1 >/dev/null |
      sed -n 's/.*Collected : *//p'
  }
  echo "instructions of one piped dialogue (valgrind --tool=callgrind):"
  printf '  %-44s %s\n' "static-pie steamhp" "$(instructions "$static_steamhp")" \
    "C program" "$(instructions "$baseline")" "default steamhp" "$(instructions "$steamhp")" \
    "C program with the default build's libraries" "$(instructions "$linked_baseline")"
fi
