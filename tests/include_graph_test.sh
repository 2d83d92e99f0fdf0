#!/usr/bin/env bash
# The folders include one another only downwards, each only the folders it
# is built on (the libraries it links):
#   platform <- core/numbers <- core/runtime <- formulas <- app <- hosts
#   core/runtime <- core/working <- core/marking <- app
# so that the graph of folders has no circle. A host includes no other
# host. Tests beside the code (*_test.cpp) belong to the tests, which may
# include anything. Every include between folders is listed once.
# Usage: include_graph_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"

# The folders a folder may include, besides itself.
below() {
  case $1 in
    platform) echo "" ;;
    core/numbers) echo "platform" ;;
    core/runtime) echo "core/numbers platform" ;;
    core/working) echo "core/runtime core/numbers platform" ;;
    core/marking) echo "core/working core/runtime core/numbers platform" ;;
    formulas) echo "core/runtime core/numbers platform" ;;
    app) echo "formulas core/marking core/working core/runtime core/numbers platform" ;;
    hosts/*) echo "app formulas core/marking core/working core/runtime core/numbers platform" ;;
    *) echo "-" ;;
  esac
}

# A file's folder: core/NAME, hosts/NAME, or the top folder.
folder_of() {
  case $1 in
    core/* | hosts/*) echo "$1" | cut -d/ -f1-2 ;;
    *) echo "${1%%/*}" ;;
  esac
}

# "folder included-folder file header" for each include of the project's
# own headers.
edges=$(find platform core formulas app hosts -name '*.h' -o -name '*.cpp' | grep -v '_test\.cpp$' | sort |
  while read -r file; do
    from=$(folder_of "$file")
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" | while read -r header; do
      echo "$from $(folder_of "$header") $file $header"
    done
  done)

faults=0
while read -r from to file header; do
  [ -n "$from" ] || continue
  [ "$from" = "$to" ] && continue
  allowed=$(below "$from")
  if [ "$allowed" = - ]; then
    echo "$file is in $from, a folder the layers do not know"
    faults=$((faults + 1))
  elif [ "$(below "$to")" = - ]; then
    echo "$file includes $header, of no folder of the program"
    faults=$((faults + 1))
  elif [[ $from == hosts/* && $to == hosts/* ]]; then
    echo "$file includes $header, of another host"
    faults=$((faults + 1))
  elif [[ " $allowed " != *" $to "* ]]; then
    echo "$file includes $header, of $to, which $from is not built on"
    faults=$((faults + 1))
  fi
done <<<"$edges"

echo "Folders and the folders they include:"
awk '$1 != $2 { print "  " $1 " -> " $2 }' <<<"$edges" | sort -u
if [ "$faults" -gt 0 ]; then
  echo "$faults includes go up or across"
  exit 1
fi
