#!/usr/bin/env bash
# The step after the array: every record of the index as one JSON object a
# line, written to REPORT (default: INDEX.json beside the index).
#   sbatch --dependency=afterany:ARRAY_JOB vantrel-report.sbatch INDEX [REPORT]
#SBATCH --job-name=vantrel-report
set -euo pipefail
index=$1
report=${2:-$index.json}
batch=${VANTREL_BATCH:-vantrel-batch}
"$batch" list "$index" --json >"$report.part"
mv "$report.part" "$report"
