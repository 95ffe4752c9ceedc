#!/bin/sh
# The line `make test` ends with: what each tree's tests skipped, and why.
# A test skips only for something the checkout or the machine lacks; a
# summary of "100% passed" would hide it. The names come from ctest's
# log of the run, each one's reason from what it printed (its tree's
# Testing/Temporary/LastTest.log).
#
#   tools/skipped.sh LOG...    (ctest's -O log of each tree)
line=""
for log in "$@"; do
  [ -f "$log" ] || continue
  tree=$(dirname "$log")
  skipped=$(grep -E '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$log" | sed -E 's/^[[:space:]]*[0-9]+ - ([^ ]*).*/\1/')
  [ -n "$skipped" ] || continue
  # name TAB reason: the line after gtest's "Skipped", else the last line printed.
  reasons=$(awk '
    /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); sub(/ .*/, ""); name = $0; reason = ""; last = ""; grab = 0; next }
    name == "" { next }
    /^<end of output>$/ { print name "\t" (reason != "" ? reason : last); name = ""; next }
    grab { reason = $0; grab = 0 }
    /: Skipped$/ { grab = 1 }
    { last = $0 }' "$tree/Testing/Temporary/LastTest.log")
  drawings=0 others=""
  for name in $skipped; do
    reason=$(printf '%s\n' "$reasons" | awk -F '\t' -v n="$name" '$1 == n { print $2; exit }')
    case "$reason" in
      *shared/dxf*"is not there"*) drawings=$((drawings + 1)) ;;
      *) others="${others:+$others, }$name (${reason:-no reason printed})" ;;
    esac
  done
  part="$tree:"
  [ "$drawings" -eq 0 ] || part="$part $drawings real-drawing tests (no ../shared/dxf beside the project: README, Tests)"
  [ "$drawings" -eq 0 ] || [ -z "$others" ] || part="$part and"
  [ -z "$others" ] || part="$part $others"
  line="${line:+$line; }$part"
done
echo "skipped: ${line:-nothing}"
