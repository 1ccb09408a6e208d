#!/usr/bin/env bash
# One task of a Slurm job array over an index: task K of N runs
#   vantrel-batch COMMAND INDEX --shard K/N [OPTIONS...]
# so the N tasks together handle every record once. Submitted by ./submit;
# by hand:  sbatch --array=1-N vantrel-shard.sbatch COMMAND INDEX [OPTIONS...]
# The batch folder must lie on a file system every node sees (see README).
#SBATCH --job-name=vantrel-shard
#SBATCH --cpus-per-task=1
set -euo pipefail
command=$1
index=$2
shift 2
batch=${VANTREL_BATCH:-vantrel-batch}
shard="${SLURM_ARRAY_TASK_ID:?not run as a job array task}/${SLURM_ARRAY_TASK_COUNT:?}"
exec "$batch" "$command" "$index" --shard "$shard" --jobs "${SLURM_CPUS_PER_TASK:-1}" "$@"
