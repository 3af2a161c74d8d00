#!/usr/bin/env bash
# Times whole runs of steamhp against bench/dialogue_baseline.c, the same dialogue written in C
# with printf and scanf. Prints the median time of each and their ratio, per round and the median
# over the rounds; the rounds alternate the two programs so that a machine whose speed drifts
# treats both alike.
#
# The timed runs start with no shell in between and read an empty standard input: its end is an
# empty reply, so both take every default, as with five empty lines on a pipe. That the two write
# the same dialogue when given those five lines on a pipe is checked first.
#
#   bench/whole_run.sh [BUILD_DIR]     (default build-bench, as `make bench` leaves it)
#   ROUNDS=10 RUNS=200 bench/whole_run.sh
#
# Needs hyperfine (Debian package hyperfine).
set -euo pipefail

build=${1:-build-bench}
rounds=${ROUNDS:-10}
runs=${RUNS:-200}
steamhp=$build/bin/steamhp
baseline=$build/bin/dialogue_baseline

for program in "$steamhp" "$baseline"; do
  [ -x "$program" ] || { echo "whole_run: no $program; run 'make bench' first" >&2; exit 2; }
done
command -v hyperfine >/dev/null || { echo "whole_run: needs hyperfine" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '\n\n\n\n\n' >"$work/replies"

# Both must write the same dialogue, or the comparison means nothing.
"$steamhp" <"$work/replies" >"$work/steamhp.out"
"$baseline" <"$work/replies" >"$work/baseline.out"
cmp -s "$work/steamhp.out" "$work/baseline.out" || {
  echo "whole_run: the two programs write different dialogues" >&2
  diff "$work/steamhp.out" "$work/baseline.out" >&2 || true
  exit 1
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-6s %14s %14s %8s\n' round "steamhp ms" "C program ms" ratio
for round in $(seq "$rounds"); do
  hyperfine --shell=none --style none --warmup 10 --runs "$runs" --export-csv "$work/round.csv" \
    "$steamhp" "$baseline" >/dev/null 2>&1
  # Columns: command,mean,stddev,median,...; one row per program, in the order given.
  awk -F, -v round="$round" 'NR == 2 { a = $4 } NR == 3 { b = $4 }
    END { printf "%-6s %14.3f %14.3f %8.3f\n", round, a * 1000, b * 1000, a / b }' \
    "$work/round.csv" | tee -a "$work/rounds"
done
printf 'median ratio over %s rounds of %s runs each: %s\n' "$rounds" "$runs" \
  "$(awk '{ print $4 }' "$work/rounds" | median)"
