#!/usr/bin/env bash
# Merges the N parts of a varlo-odds run once every shard has finished; submit-slurm.sh submits it
# to start after the shards' job array.
#
#   sbatch --dependency=afterok:ARRAYJOB odds-merge.sbatch N OUTDIR
#
# Writes OUTDIR/figures.txt and figures.json; the merge refuses a missing or doubled shard and parts
# of another run, naming the part.
#SBATCH --job-name=odds-merge
#SBATCH --cpus-per-task=1
#SBATCH --ntasks=1
set -euo pipefail
n=$1 out=$2
parts=()
for k in $(seq 0 $((n - 1))); do parts+=("$out/part-$k.json"); done
odds=${VARLO_ODDS:-varlo-odds}
"$odds" merge --threads "${SLURM_CPUS_PER_TASK:-1}" "${parts[@]}" >"$out/figures.txt"
"$odds" merge --threads "${SLURM_CPUS_PER_TASK:-1}" --json "${parts[@]}" 2>/dev/null >"$out/figures.json"
