#!/usr/bin/env bash
# The spreadsheet fixtures against a real LibreOffice Calc in Spanish
# (Spain): the class exported again gives the committed files byte for byte
# (with the LibreOffice they were made with; another one is only told), and
# the answer tables of the exports, opened in Calc with its Spanish CSV
# import, hold every figure as a number of the same value.
# Usage: calc_export_test.sh PROGRAM
set -u
program=$(realpath "$1")
here=$(dirname "$0")
. "$here/lib/need.sh"
need soffice libreoffice-calc-nogui
need python3 python3
fixtures=$here/tables/calc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# The LibreOffice the committed files come from.
made_with="LibreOffice 7.4"
bash "$here/calc_export.sh" "$work/exports" || { echo "calc_export.sh failed"; exit 1; }
if soffice --version 2>/dev/null | grep -q "^$made_with"; then
  for file in "$fixtures"/*.csv; do
    if ! cmp -s "$file" "$work/exports/${file##*/}"; then
      echo "${file##*/} differs from a new export:"
      diff <(od -c "$file") <(od -c "$work/exports/${file##*/}") | head -20
      failed=1
    fi
  done
  [ "$(ls "$work/exports" | wc -l)" -eq "$(ls "$fixtures"/*.csv | wc -l)" ] || { echo "not the same files"; failed=1; }
else
  echo "note: $(soffice --version | head -1) is not $made_with; the exports are not compared byte for byte"
fi

# The answers to the ';', ',' and Windows-1252 exports, opened by Calc as
# CSV in Spanish, in the character set of their export, and saved as a flat
# spreadsheet.
mkdir -p "$work/answers" "$work/opened"
for file in "$fixtures"/*_puntos.csv "$fixtures"/*_comas.csv "$fixtures"/*_windows1252.csv; do
  name=${file##*/}
  formula=${name%%_*}
  "$program" --tabla "${formula#f}" "$file" >"$work/answers/$name" || { echo "$name: the table failed"; failed=1; }
done
open_as() {
  local separator=$1 charset=$2
  shift 2
  LC_ALL=es_ES.UTF-8 LANG=es_ES.UTF-8 soffice -env:UserInstallation="file://$work/profile" --headless \
    --infilter="Text - txt - csv (StarCalc):$separator,34,$charset,1,,3082" --convert-to fods --outdir "$work/opened" "$@" \
    >/dev/null 2>&1
}
open_as 59 76 "$work/answers"/*_puntos.csv
open_as 44 76 "$work/answers"/*_comas.csv
open_as 59 1 "$work/answers"/*_windows1252.csv
python3 - "$work/answers" "$work/opened" "$fixtures" <<'PY' || failed=1
# Every cell of a figure column that the answer writes as a number is a
# number in Calc, with the value the text says; each student's name opens as
# the class sheet has it.
import csv, io, os, sys
import xml.etree.ElementTree as ET
answers, opened, fixtures = sys.argv[1:4]
T = '{urn:oasis:names:tc:opendocument:xmlns:table:1.0}'
O = '{urn:oasis:names:tc:opendocument:xmlns:office:1.0}'
X = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}'
bad = 0
numbers = 0
names = 0
def text_of(cell):
    return ''.join(''.join(p.itertext()) for p in cell.iter(f'{X}p'))
class_names = {}
with open(os.path.join(fixtures, 'clase.fods'), encoding='utf-8') as spreadsheet:
    for table in ET.parse(spreadsheet).getroot().iter(f'{T}table'):
        first = [text_of(row.find(f'{T}table-cell')) for row in table.iter(f'{T}table-row')]
        class_names[table.get(f'{T}name')] = [n for n in first[1:] if n]
for name in sorted(os.listdir(answers)):
    separator = ',' if '_comas' in name else ';'
    encoding = 'cp1252' if '_windows1252' in name else 'utf-8-sig'
    text = open(os.path.join(answers, name), encoding=encoding, newline='').read()
    rows = list(csv.reader(io.StringIO(text, newline=''), delimiter=separator))
    inputs = len(next(csv.reader(open(os.path.join(fixtures, name), encoding=encoding), delimiter=separator)))
    sheet = ET.parse(os.path.join(opened, name[:-4] + '.fods')).getroot().find(f'.//{T}table')
    cells = []
    for row in sheet.iter(f'{T}table-row'):
        found = []
        for cell in row:
            found += [cell] * int(cell.get(f'{T}number-columns-repeated', '1'))
        cells.append(found)
    for r, row in enumerate(rows[1:], 1):
        for c in range(inputs, len(rows[0])):
            written = row[c]
            if written in ('', 'Inf', '-Inf', 'NaN'):
                continue  # as the screen writes them: text in any spreadsheet
            try:
                value = float(written.replace(',', '.'))
            except ValueError:
                continue  # a verdict
            numbers += 1
            cell = cells[r][c] if c < len(cells[r]) else None
            kind = None if cell is None else cell.get(f'{O}value-type')
            got = None if cell is None else cell.get(f'{O}value')
            if kind != 'float' or abs(float(got) - value) > abs(value) * 1e-12:
                print(f'{name}: row {r}, {rows[0][c]}: {written!r} opens as {kind} {got}')
                bad += 1
    opened_names = [text_of(row[0]) for row in cells[1:] if row and text_of(row[0])]
    expected_names = class_names[name.split('_')[0]]
    if opened_names != expected_names:
        print(f'{name}: the names open as {opened_names}, not {expected_names}')
        bad += 1
    names += len(opened_names)
print(f'{numbers} figures opened in Calc as numbers, {names} names as typed' if bad == 0 else f'{bad} cells not as written')
sys.exit(1 if bad or numbers < 1000 else 0)
PY
exit "$failed"
