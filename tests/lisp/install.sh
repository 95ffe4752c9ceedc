#!/bin/sh
# cmake --install into a fresh prefix, the prefix then moved elsewhere:
# bin/zqhost, run from another folder, finds its library and the module.
# Usage: install.sh BUILD_TREE WORK_FOLDER
set -e
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work/elsewhere"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
cd "$work/elsewhere"
out=$("$work/moved/bin/zqhost" --eval '(princ (zq_makeunnamedgrp))')
[ "$out" = "*A1" ] || { echo "installed zqhost printed: $out"; exit 1; }
