#!/bin/sh
# Usage: run_fuzzer.sh NAME FUZZER SECONDS WORKDIR SEEDS [LIBFUZZER OPTION...]
# Runs one fuzzer for SECONDS (FUZZ_SECONDS in the environment overrides
# it): first every input of the corpus (WORKDIR/corpus, what earlier runs
# found, and SEEDS), then new ones. Prints one line of figures,
#   fuzz NAME: E executions in S s, C inputs in the corpus
# and fails on a crash, a leak, a breach or an input that does not end in
# time, whose input it keeps in WORKDIR/findings.
set -e
name=$1 fuzzer=$2 seconds=${FUZZ_SECONDS:-$3} work=$4 seeds=$5
shift 5
mkdir -p "$work/corpus" "$work/findings"
log="$work/last-run.log"
if ! "$fuzzer" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$work/findings/" "$@" "$work/corpus" "$seeds" > "$log" 2>&1; then
  tail -n 60 "$log"
  echo "fuzz $name: failed; the input is kept in $work/findings"
  exit 1
fi
executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
inputs=$(ls "$work/corpus" | wc -l)
echo "fuzz $name: $executions executions in $seconds s, $inputs inputs in the corpus"
