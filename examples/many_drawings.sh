#!/bin/sh
# A folder of drawings, one zqhost per drawing, as many at once as the
# machine has cores (GNU parallel, Debian's `parallel`; add
# --sshlogin host1,host2 to spread the same runs over machines that
# share the folder). Each drawing leaves in OUT its transcript (.log),
# its JSON report (.json) and its exit status (.status); the summary
# table follows, one row a drawing.
#   examples/many_drawings.sh SCRIPT.lsp FOLDER OUT [PARALLEL-OPTION...]
# ZQHOST names the zqhost to run (default: the one on the PATH).
set -e
script=$1
folder=$2
out=$3
shift 3
zqhost=${ZQHOST:-zqhost}
mkdir -p "$out"
find "$folder" -name '*.dxf' | sort |
  parallel "$@" --halt never \
    "$zqhost" --open {} --report "$out/{/.}.json" --timeout 300 "$script" '>' "$out/{/.}.log" '2>&1' \
    ';' echo '$?' '>' "$out/{/.}.status" || true

printf '%-40s %6s %7s %9s\n' drawing status groups entities
find "$folder" -name '*.dxf' | sort | while read -r drawing; do
  name=$(basename "$drawing" .dxf)
  status=$(cat "$out/$name.status" 2>/dev/null || echo '?')
  groups=-
  entities=-
  if [ -s "$out/$name.json" ]; then
    groups=$(jq '.groups | length' "$out/$name.json")
    entities=$(jq '.entities | length' "$out/$name.json")
  fi
  printf '%-40s %6s %7s %9s\n' "$name" "$status" "$groups" "$entities"
done
