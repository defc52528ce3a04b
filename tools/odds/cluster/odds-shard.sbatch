#!/usr/bin/env bash
# One shard of a varlo-odds run as one task of a Slurm job array; submit-slurm.sh submits it.
#
#   sbatch --array=0-(N-1) odds-shard.sbatch N OUTDIR simulate|exact [OPTIONS...]
#
# Task K writes OUTDIR/part-K.json. N is given, not read from the array, so that shards which
# failed can be submitted again alone (--array=3,17) into the same OUTDIR.
#SBATCH --job-name=odds-shard
#SBATCH --cpus-per-task=1
#SBATCH --ntasks=1
set -euo pipefail
n=$1 out=$2
shift 2
exec "${VARLO_ODDS:-varlo-odds}" "$@" --threads "${SLURM_CPUS_PER_TASK:-1}" \
  --shard "$SLURM_ARRAY_TASK_ID/$n" --out "$out/part-$SLURM_ARRAY_TASK_ID.json"
