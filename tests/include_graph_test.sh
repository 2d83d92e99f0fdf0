#!/usr/bin/env bash
# The folders include one another only downwards, in one order:
#   platform <- core <- formulas <- app <- hosts
# so that the graph of folders has no circle. A host includes no other
# host. Tests beside the code (*_test.cpp) belong to the tests, which may
# include anything. Every include between folders is listed once.
# Usage: include_graph_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"

layer() {
  case $1 in
    platform) echo 0 ;;
    core) echo 1 ;;
    formulas) echo 2 ;;
    app) echo 3 ;;
    hosts) echo 4 ;;
    *) echo -1 ;;
  esac
}

# "folder included-folder" for each include of the project's own headers,
# a host's folder as hosts/NAME.
edges=$(find platform core formulas app hosts -name '*.h' -o -name '*.cpp' | grep -v '_test\.cpp$' | sort |
  while read -r file; do
    from=${file%%/*}
    [ "$from" = hosts ] && from=$(echo "$file" | cut -d/ -f1-2)
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" | while read -r header; do
      to=${header%%/*}
      [ "$to" = hosts ] && to=$(echo "$header" | cut -d/ -f1-2)
      echo "$from $to $file $header"
    done
  done)

faults=0
while read -r from to file header; do
  [ -n "$from" ] || continue
  up=$(layer "${from%%/*}")
  down=$(layer "${to%%/*}")
  if [ "$down" -lt 0 ]; then
    echo "$file includes $header, of no folder of the program"
    faults=$((faults + 1))
  elif [ "$down" -gt "$up" ]; then
    echo "$file includes $header, of $to, a folder above $from"
    faults=$((faults + 1))
  elif [ "${from%%/*}" = hosts ] && [ "${to%%/*}" = hosts ] && [ "$from" != "$to" ]; then
    echo "$file includes $header, of another host"
    faults=$((faults + 1))
  fi
done <<<"$edges"

echo "Folders and the folders they include:"
awk '$1 != $2 { print "  " $1 " -> " $2 }' <<<"$edges" | sort -u
if [ "$faults" -gt 0 ]; then
  echo "$faults includes go up or across"
  exit 1
fi
