#!/usr/bin/python3
"""The teacher's loop closed: the class sheet of five students that
`--ejercicios 36` drew (tests/exercises/f36_five_students.out) filled with
figures worked out here by hand, from the formula's definition in exact
fractions, as each student would write them, with the slips students make;
then `--tabla 36 --corregir` on it, and each mark it gives compared with the
mark those slips call for. With MANUAL, the manual page's example of the
same loop too: its rows are the sheet's, its figures Ana's and Beto's to
four figures, its marks those expected.

Usage: exercise_round_trip.py PROGRAM SHEET [MANUAL]"""

import fractions
import re
import subprocess
import sys
import unicodedata

F = fractions.Fraction
VBE = F(7, 10)


def number(cell):
    return F(cell.replace(',', '.')) if cell else None


def text(value, unit, scale):
    """A figure as a student writes it: five significant digits, a decimal
    comma, a unit."""
    return ('%.5g' % float(value * scale)).replace('.', ',') + ' ' + unit


def bias(c):
    ib = (c['VBB'] - c['VEE'] - VBE) / ((1 + c['B']) * c['RE'] + c['RB'])
    ic = c['B'] * ib
    ie = ic + ib
    vce = -ie * c['RE'] - c['VEE'] + c['VCC'] - c['RC'] * ic
    return ib, ic, ie, vce


def circuit_of(row, column):
    return {k: number(row[column[k]]) for k in ('VBB', 'VEE', 'VCC', 'RB', 'RE', 'RC', 'B', 'VCES', 'RL')}


def saturation_ibs(c):
    ies = (((c['VBB'] - VBE - c['VEE']) * c['RC'] + (c['VCC'] - c['VCES'] - c['VEE']) * c['RB']) /
           (c['RB'] * c['RC'] + c['RC'] * c['RE'] + c['RB'] * c['RE']))
    ics = (c['VCC'] - c['VCES'] - c['VEE'] - ies * c['RE']) / c['RC']
    return ies - ics


# The escapes of the manual page's example: an acute accent, a tilde, a
# minus sign.
ROFF = [(r"\\\('(\w)", lambda m: unicodedata.normalize('NFC', m.group(1) + '\u0301')),
        (r"\\\(~(\w)", lambda m: unicodedata.normalize('NFC', m.group(1) + '\u0303')),
        (r"\\-", lambda m: '-')]


def manual_problems(path, lines, figures, marks):
    """What the manual page's example of the loop says that the sheet and
    the hand-worked figures do not: its rows of the class sheet (each the
    start of the sheet's row), the figures it quotes, the marks it names."""
    text = open(path, encoding="utf-8").read()
    for escape, letter in ROFF:
        text = re.sub(escape, letter, text)
    example = text[text.index("alumno;intento;VBB"):]
    example = example[:example.index(".fi")].splitlines()
    problems = []
    shown = [line.removesuffix("...") for line in example[2:]]
    for shown_row, row in zip(shown, lines[1:]):
        if not row.startswith(shown_row):
            problems.append("the manual's row %r is not the sheet's %r" % (shown_row, row))
    if len(shown) != len(lines) - 1:
        problems.append("the manual shows %d rows, the sheet has %d" % (len(shown), len(lines) - 1))
    for quoted in figures + marks:
        if "\n.B " + quoted not in text and '\n.B "' + quoted + '"' not in text and "\n.BR " + quoted not in text:
            problems.append("the manual does not quote %r" % quoted)
    return problems


def main():
    program, sheet_path = sys.argv[1], sys.argv[2]
    lines = open(sheet_path, encoding='utf-8-sig').read().splitlines()
    header = lines[0].split(';')
    rows = [line.split(';') for line in lines[1:]]
    column = {name.split(' (')[0]: i for i, name in enumerate(header)}

    # What each student writes, and the marks it must get (figure: nota,
    # motivo), then the row's counts and its first error.
    expected = {}
    for row in rows:
        c = circuit_of(row, column)
        ib, ic, ie, vce = bias(c)
        name = row[0]
        if name == 'Pérez, Ana':  # every figure right, each in its own unit
            gm = ic / F(25, 1000)
            row[column['IB']] = text(ib, 'uA', 10**6)
            row[column['IC']] = text(ic, 'mA', 1000)
            row[column['VCE']] = text(vce, 'V', 1)
            row[column['gm']] = text(gm, 'A/V', 1)
            expected[name] = ({'IB': ('bien', ''), 'IC': ('bien', ''), 'VCE': ('bien', ''), 'gm': ('bien', '')},
                              (4, 0, 0, ''))
        elif name == 'Beto Gómez':  # IB in mA in the column of amperes; IC and VCE worked right from it
            wrong_ib = ib * 1000
            wrong_ic = c['B'] * wrong_ib
            wrong_vce = -(wrong_ic + wrong_ib) * c['RE'] - c['VEE'] + c['VCC'] - c['RC'] * wrong_ic
            row[column['IB']] = text(wrong_ib, '', 1).strip()
            row[column['IC']] = text(wrong_ic, '', 1).strip()
            row[column['VCE']] = text(wrong_vce, '', 1).strip()
            expected[name] = ({'IB': ('mal', 'escala: en mA, no en A'), 'IC': ('arrastrado', 'de IB'),
                               'VCE': ('arrastrado', 'de IB')}, (0, 2, 1, 'IB'))
        elif name == 'Carla Núñez':  # VCE with the opposite sign
            row[column['IB']] = text(ib, 'uA', 10**6)
            row[column['IC']] = text(ic, 'mA', 1000)
            row[column['VCE']] = text(-vce, 'V', 1)
            expected[name] = ({'IB': ('bien', ''), 'IC': ('bien', ''), 'VCE': ('mal', 'signo: el opuesto')},
                              (2, 0, 1, 'VCE'))
        elif name == 'Daniel Ortiz':  # IC ten times too large; the saturation's IBS right
            row[column['IB']] = text(ib, 'uA', 10**6)
            row[column['IC']] = text(ic * 10, 'mA', 1000)
            row[column['IBS']] = text(saturation_ibs(c), 'uA', 10**6)
            expected[name] = ({'IB': ('bien', ''), 'IC': ('mal', 'coma: 10 veces'), 'IBS': ('bien', '')},
                              (2, 0, 1, 'IC'))
        else:  # nothing handed in
            expected[name] = ({}, (0, 0, 0, ''))

    filled = '\ufeff' + '\n'.join(';'.join(r) for r in [header] + rows) + '\n'
    result = subprocess.run([program, '--tabla', '36', '--corregir'], input=filled.encode('utf-8'),
                            capture_output=True)
    failed = False
    if result.returncode != 0 or result.stderr:
        print('--tabla 36 -c: status %d, %s' % (result.returncode, result.stderr.decode()))
        failed = True
    out = [line.split(';') for line in result.stdout.decode('utf-8-sig').splitlines()]
    answer_header = out[0]
    for line in out[1:]:
        cells = dict(zip(answer_header, line))
        marks, counts = expected[line[0]]
        for figure in ('IB', 'IC', 'VCE', 'gm', 'IBS'):
            want = marks.get(figure, ('', ''))
            got = (cells.get(figure + ' nota', ''), cells.get(figure + ' motivo', '').strip('"'))
            if got != want:
                print('%s, %s: %s, expected %s' % (line[0], figure, got, want))
                failed = True
        got_counts = (int(cells['bien']), int(cells['arrastrado']), int(cells['mal']), cells['primer error'])
        if got_counts != counts:
            print('%s: counts %s, expected %s' % (line[0], got_counts, counts))
            failed = True
    if len(out) != 6:
        print('%d rows, expected 5' % (len(out) - 1))
        failed = True
    if len(sys.argv) > 3:
        by_name = {row[0]: row for row in rows}
        ana = bias(circuit_of(by_name['Pérez, Ana'], column))
        beto = bias(circuit_of(by_name['Beto Gómez'], column))
        four = lambda value, unit, scale: ('%.4g' % float(value * scale)).replace('.', ',') + ' ' + unit
        quoted = [four(ana[0], 'uA', 10**6), four(ana[1], 'mA', 1000), four(ana[3], '', 1).strip(),
                  four(beto[0], '', 1000).strip()]
        for problem in manual_problems(sys.argv[3], lines, quoted, ['bien', 'mal', 'arrastrado',
                                                                   '"escala: en mA, no en A"', '"de IB"']):
            print(problem)
            failed = True
    if failed:
        sys.exit(1)
    print('the class sheet came back with the marks its slips call for')


if __name__ == '__main__':
    main()
