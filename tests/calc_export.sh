#!/usr/bin/env bash
# Exports the class spreadsheet tests/tables/calc/clase.fods to CSV with
# LibreOffice Calc in Spanish (Spain), each sheet (one per formula) as the
# files an answer table reads: FORMULA_puntos.csv (';', cells as shown:
# thousands points), FORMULA_sin_puntos.csv (';', the values without their
# format), FORMULA_comas.csv (',', decimal commas in quotes) and
# FORMULA_unicode.csv (tabs, UTF-16 with its byte-order mark); then, from
# the first, what another spreadsheet writes: FORMULA_sep.csv (a first line
# "sep=;", CR LF) and FORMULA_cr.csv (CR alone).
# Usage: calc_export.sh OUTDIR  (bash tests/calc_export.sh tests/tables/calc
# writes the committed fixtures again).
set -euo pipefail
source_sheet=$(realpath "$(dirname "$0")/tables/calc/clase.fods")
out=$1
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The CSV filter's options: separator, text delimiter, character set, first
# line, (import only), language (3082, es-ES), quote every text cell, (import
# only), cells as shown, formulas, blanks, every sheet to its own file.
export_as() {
  local kind=$1 options=$2
  LC_ALL=es_ES.UTF-8 LANG=es_ES.UTF-8 soffice -env:UserInstallation="file://$work/profile" --headless \
    --convert-to "csv:Text - txt - csv (StarCalc):$options" --outdir "$work/$kind" "$source_sheet" >/dev/null 2>&1
  for file in "$work/$kind"/clase-*.csv; do
    local sheet=${file##*/clase-}
    cp "$file" "$out/${sheet%.csv}_$kind.csv"
  done
}
export_as puntos 59,34,76,1,,3082,false,true,true,false,false,-1
export_as sin_puntos 59,34,76,1,,3082,false,true,false,false,false,-1
export_as comas 44,34,76,1,,3082,false,true,true,false,false,-1
export_as unicode 9,34,65535,1,,3082,false,true,true,false,false,-1
export_as windows1252 59,34,1,1,,3082,false,true,true,false,false,-1
for file in "$out"/*_puntos.csv; do
  case $file in *_sin_puntos.csv) continue ;; esac
  base=${file%_puntos.csv}
  { printf 'sep=;\r\n'; sed 's/$/\r/' "$file"; } >"${base}_sep.csv"
  tr '\n' '\r' <"$file" >"${base}_cr.csv"
done
