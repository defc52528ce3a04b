#!/usr/bin/env bash
# A run cut into 8 shards, run by GNU parallel through tools/odds/cluster/run-parallel.sh over an
# ssh login file that names this machine, merges into exactly the bytes of the same run on one
# process: players (with a gamble, and a precision that stops the run before its last players)
# and the count of the cycle, each as the printed report and as JSON.
#   shard_merge_parallel.sh VARLO_ODDS
set -euo pipefail
odds=$1
here=$(cd "$(dirname "$0")" && pwd)
runner=$here/../../tools/odds/cluster/run-parallel.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VARLO_ODDS=$odds PARALLEL_HOME=$work/parallel-home
printf '# this machine, two shards at once\n2/:\n' >"$work/logins"

failed=0
check() {
  local name=$1 dir=$2
  shift 2
  "$odds" "$@" --threads 2 >"$work/$name.txt" 2>/dev/null
  "$odds" "$@" --threads 2 --json >"$work/$name.json" 2>/dev/null
  bash "$runner" --sshloginfile "$work/logins" 8 "$dir" "$@" 2>"$work/$name.err" || { cat "$work/$name.err"; failed=1; return; }
  for kind in txt json; do
    if cmp "$work/$name.$kind" "$dir/figures.$kind"; then
      echo "PASS $name ($kind): 8 merged shards are the one-process run byte for byte"
    else
      diff "$work/$name.$kind" "$dir/figures.$kind" | head -20
      failed=1
    fi
  done
}

check simulate "$work/simulate" simulate -n 96e4 --player-spins 2e4 --gamble colour --seed 11 --precision 0.3
# The case must cover the cut: the run stops after 32 of its 48 players.
grep -q '32 players of 20,000 paid spins' "$work/simulate.txt" || { echo "FAIL the run did not stop at 32 players"; failed=1; }
check exact "$work/exact" exact --lines 1,9 --largest 12
grep -q '5,153,632 stop combinations' "$work/exact.txt" || { echo "FAIL the count is not of the whole cycle"; failed=1; }

# A missing shard is refused, by name.
rm "$work/exact/part-5.json"
if "$odds" merge "$work"/exact/part-*.json >/dev/null 2>"$work/missing.err" ||
  ! grep -q 'shard 5 of 8 is missing' "$work/missing.err"; then
  echo "FAIL a missing shard was not refused:"; cat "$work/missing.err"; failed=1
fi
exit $failed
