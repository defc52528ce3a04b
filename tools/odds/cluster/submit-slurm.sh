#!/usr/bin/env bash
# Submits one varlo-odds run cut into N shards to Slurm: a job array of N tasks, one shard each,
# and a merge job that starts when all of them have finished well.
#
#   submit-slurm.sh N OUTDIR simulate|exact [OPTIONS...]    (sbatch options in $SBATCH_*, e.g.
#                                                            SBATCH_PARTITION=long, SBATCH_TIMELIMIT)
#
# OUTDIR must be on a file system every node sees; so must varlo-odds: $VARLO_ODDS, else this
# checkout's build, else the one on PATH (the jobs take the environment they were submitted from).
# Prints the two job ids; the tasks' messages go to OUTDIR/slurm-ARRAY_K.log.
set -euo pipefail
if [ $# -lt 3 ]; then
  sed -n '2,11p' "$0" >&2
  exit 2
fi
n=$1 out=$2 mode=$3
shift 3
case "$mode" in simulate | exact) ;; *) echo "submit-slurm.sh: the run is simulate or exact, not $mode" >&2; exit 2 ;; esac
[[ "$n" =~ ^[1-9][0-9]*$ ]] || { echo "submit-slurm.sh: N is the number of shards, not $n" >&2; exit 2; }
for option in "$@"; do
  case "$option" in
    -t | -t* | --threads | --threads=* | --shard | --shard=* | -o | -o* | --out | --out=* | --json | --plot | --plot=*)
      echo "submit-slurm.sh: $option is not for the shards: their threads, shard and part file are set here, and --json and --plot are the merge's" >&2
      exit 2 ;;
  esac
done

here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${VARLO_ODDS:-}" ]; then
  VARLO_ODDS=$here/../../../build/tools/odds/varlo-odds
  [ -x "$VARLO_ODDS" ] && VARLO_ODDS=$(cd "$(dirname "$VARLO_ODDS")" && pwd)/varlo-odds || VARLO_ODDS=$(command -v varlo-odds)
fi
export VARLO_ODDS
mkdir -p "$out"
out=$(cd "$out" && pwd)

array=$(sbatch --parsable --array="0-$((n - 1))" --output="$out/slurm-%A_%a.log" \
  "$here/odds-shard.sbatch" "$n" "$out" "$mode" "$@")
array=${array%%;*}
merge=$(sbatch --parsable --dependency="afterok:$array" --output="$out/slurm-merge-%j.log" \
  "$here/odds-merge.sbatch" "$n" "$out")
echo "shards: job array $array (tasks 0-$((n - 1))); merge: job ${merge%%;*} -> $out/figures.txt" >&2
echo "$array ${merge%%;*}"
