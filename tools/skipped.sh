#!/bin/sh
# The line `make test` ends with: what each tree's tests skipped, and why.
# A test skips only for something the checkout or the machine lacks; a
# summary of "100% passed" would hide it.
#
#   tools/skipped.sh LOG...    (ctest's -O log of each tree)
line=""
for log in "$@"; do
  tree=$(dirname "$log")
  skipped=$(grep -E '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$log" | sed -E 's/^[[:space:]]*[0-9]+ - ([^ ]*).*/\1/')
  [ -n "$skipped" ] || continue
  drawings=$(printf '%s\n' "$skipped" | grep -c '^SharedDxf/')
  others=$(printf '%s\n' "$skipped" | grep -v '^SharedDxf/' | tr '\n' ' ' | sed 's/ $//')
  part="$tree:"
  [ "$drawings" -eq 0 ] || part="$part $drawings real-drawing tests (no ../shared/dxf beside the project: README, Tests)"
  [ -z "$others" ] || part="$part $(printf '%s\n' "$others" | wc -w) more, each saying why in its output ($others)"
  line="${line:+$line; }$part"
done
echo "skipped: ${line:-nothing}"
