#!/usr/bin/env bash
# Runs one varlo-odds run cut into N shards with GNU parallel, on this machine or over the hosts of
# an ssh login file, then merges the parts into the figures of the whole run.
#
#   run-parallel.sh [--sshloginfile FILE] N OUTDIR simulate|exact [OPTIONS...]
#
# Each shard runs on one core (--threads 1); parallel starts as many at once on a host as it has
# cores ("4/host" in the login file says otherwise, ":" is this machine). Every host must have
# varlo-odds of the same build at the same path: $VARLO_ODDS, else this checkout's build, else the
# one on PATH. The parts come back over parallel's own connection into OUTDIR/part-K.json (each
# shard's messages in part-K.json.err); OUTDIR/figures.txt and figures.json are the merged
# figures. Shards that failed are run again by the same command with the same OUTDIR (the job log,
# OUTDIR/shards.log, tells which finished).
set -euo pipefail

logins=()
if [ "${1:-}" = "--sshloginfile" ]; then
  logins=(--sshloginfile "$2")
  shift 2
fi
if [ $# -lt 3 ]; then
  sed -n '2,14p' "$0" >&2
  exit 2
fi
n=$1 out=$2 mode=$3
shift 3
case "$mode" in simulate | exact) ;; *) echo "run-parallel.sh: the run is simulate or exact, not $mode" >&2; exit 2 ;; esac
[[ "$n" =~ ^[1-9][0-9]*$ ]] || { echo "run-parallel.sh: N is the number of shards, not $n" >&2; exit 2; }
for option in "$@"; do
  case "$option" in
    -t | -t* | --threads | --threads=* | --shard | --shard=* | -o | -o* | --out | --out=* | --json | --plot | --plot=*)
      echo "run-parallel.sh: $option is not for the shards: their threads, shard and part file are set here, and --json and --plot are the merge's" >&2
      exit 2 ;;
  esac
done

here=$(cd "$(dirname "$0")" && pwd)
odds=${VARLO_ODDS:-}
if [ -z "$odds" ]; then
  odds=$here/../../../build/tools/odds/varlo-odds
  [ -x "$odds" ] && odds=$(cd "$(dirname "$odds")" && pwd)/varlo-odds || odds=$(command -v varlo-odds)
fi
mkdir -p "$out"

# The line that runs the shards: shard K's standard output, its part, comes back into part-K.json.
# (The ".json" is added by a Perl expression: a --results name that ends in .json would make
# parallel write one JSON file of all jobs instead.)
parallel "${logins[@]}" --retries 2 --joblog "$out/shards.log" --resume-failed --results "$out/part-{=\$_.='.json'=}" \
  --quote "$odds" "$mode" "$@" --threads 1 --shard "{}/$n" ::: $(seq 0 $((n - 1)))

parts=()
for k in $(seq 0 $((n - 1))); do parts+=("$out/part-$k.json"); done
"$odds" merge "${parts[@]}" >"$out/figures.txt"
"$odds" merge --json "${parts[@]}" 2>/dev/null >"$out/figures.json"
echo "run-parallel.sh: the figures of all $n shards are in $out/figures.txt and $out/figures.json" >&2
