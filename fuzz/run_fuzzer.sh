#!/bin/sh
# Usage: run_fuzzer.sh NAME FUZZER SECONDS WORKDIR SEEDS [LIBFUZZER OPTION...]
# Runs one fuzzer for SECONDS: first every input of its corpus (the seeds,
# and what it found so far), then new ones. Prints one line of figures,
#   fuzz NAME: E executions in S s, C inputs in the corpus
# and fails on a crash, a leak, a breach or an input that does not end in
# time, whose input it keeps in WORKDIR/findings.
# With FUZZ_SECONDS in the environment (make fuzz) it runs that long and
# keeps what it finds in WORKDIR/corpus for the next such run; without
# (make test) it starts from the seeds alone each time, so that its time
# stays what is set.
set -e
name=$1 fuzzer=$2 seconds=${FUZZ_SECONDS:-$3} work=$4 seeds=$5
shift 5
corpus="$work/corpus"
if [ -z "$FUZZ_SECONDS" ]; then
  corpus="$work/scratch"
  rm -rf "$corpus"
fi
mkdir -p "$corpus" "$work/findings"
log="$work/last-run.log"
# The files a target writes for an input, removed whatever the run's end.
export ZQ_FUZZ_FILES="$work/files"
trap 'rm -rf "$ZQ_FUZZ_FILES"' EXIT
if ! "$fuzzer" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$work/findings/" "$@" "$corpus" "$seeds" > "$log" 2>&1; then
  tail -n 60 "$log"
  echo "fuzz $name: failed; the input is kept in $work/findings"
  exit 1
fi
executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
inputs=$(ls "$corpus" "$seeds" | grep -vc ':$\|^$')
echo "fuzz $name: $executions executions in $seconds s, $inputs inputs in the corpus"
