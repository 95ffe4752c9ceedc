#!/bin/sh
# examples/many_drawings.sh over the shared drawings: a row for each, its
# status that of zqhost alone (0, or 2 for a file it cannot read), and
# for those read the groups and entities of their JSON report.
# Usage: many_drawings.sh ZQHOST SOURCE_ROOT WORK. Exit 77 (skipped)
# without GNU parallel or jq, or without the shared drawings.
zqhost=$1
root=$2
work=$3
drawings="$root/../shared/dxf"
command -v parallel >/dev/null 2>&1 && command -v jq >/dev/null 2>&1 || exit 77
[ -d "$drawings" ] || exit 77
rm -rf "$work"
table=$(ZQHOST="$zqhost" sh "$root/examples/many_drawings.sh" "$root/examples/count_groups.lsp" "$drawings" "$work" -j 4) || {
  echo "the recipe failed"
  exit 1
}
printf '%s\n' "$table"
rows=$(printf '%s\n' "$table" | tail -n +2 | wc -l)
[ "$rows" -eq "$(find "$drawings" -name '*.dxf' | wc -l)" ] || { echo "not a row for each drawing"; exit 1; }
printf '%s\n' "$table" | tail -n +2 | while read -r name status groups entities; do
  "$zqhost" --open "$drawings/$name.dxf" "$root/examples/count_groups.lsp" >/dev/null 2>&1
  alone=$?
  [ "$status" = "$alone" ] || { echo "$name: status $status, alone $alone"; exit 1; }
  if [ "$status" = 0 ]; then
    [ "$groups" -ge 0 ] && [ "$entities" -ge 0 ] || { echo "$name: no report"; exit 1; }
  fi
done || exit 1
printf '%s\n' "$table" | grep -qE '^ezdxf__groups +0 +2 +13$' || { echo "ezdxf__groups: not 0, 2 groups, 13 entities"; exit 1; }
grep -qx 'G2 8' "$work/ezdxf__groups.log" || { echo "ezdxf__groups.log lacks G2 8"; exit 1; }
