#!/usr/bin/python3
"""The class sheet of `--ejercicios` worked out apart from the program, from
its rules: the key of a student's draw, the counter-based generator, the
values of each series, each formula's ranges and conditions, the writing of
the sheet. The fixtures of tests/exercises are this script's output.

Usage: exercise_sheets.py PROGRAM FORMULA LIST [--semilla S] [--serie E24]
                          [--separador S]
writes the sheet on standard output. PROGRAM gives only the headers that
`--cabecera FORMULA` writes, with `--corregir` and without (the inputs' and
the figures' columns), after which the sheet adds "intento" and the list's
columns.

The formulas' conditions are evaluated in double precision on values stored
in single precision; the program evaluates them in extended precision. They
could disagree only on a circuit within a few parts in 10^16 of a limit,
which no fixture has (the fixtures and the program agree)."""

import decimal
import re
import struct
import subprocess
import sys

MASK = (1 << 64) - 1


# --- The generator: FNV-1a over the key's fields, SplitMix64 over a counter.

def mixed(z):
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
    return z ^ (z >> 31)


def key_of(fields):
    """Each field hashed after its length (8 bytes, least significant
    first); a number is the 8 bytes of its value."""
    h = 0xCBF29CE484222325

    def hash_bytes(data):
        nonlocal h
        for byte in data:
            h = ((h ^ byte) * 0x100000001B3) & MASK

    for field in fields:
        data = field.encode('utf-8') if isinstance(field, str) else field.to_bytes(8, 'little')
        hash_bytes(len(data).to_bytes(8, 'little'))
        hash_bytes(data)
    return mixed(h)


class Generator:
    def __init__(self, key):
        self.key = key
        self.counter = 0

    def below(self, count):
        self.counter += 1
        number = mixed((self.key + self.counter * 0x9E3779B97F4A7C15) & MASK)
        return ((number >> 32) * count) >> 32


# --- Values: decimals as a teacher writes them, stored in single precision.

def single(x):
    return struct.unpack('f', struct.pack('f', x))[0]


class Value:
    """A decimal and the single-precision number the program reads it as."""

    def __init__(self, text):
        self.decimal = decimal.Decimal(text)
        self.x = single(float(self.decimal))

    def text(self):
        return format(self.decimal.normalize(), 'f')


def series(mantissas):
    return [Value(decimal.Decimal(m).scaleb(e)) for e in range(-13, 11) for m in mantissas]


E6 = series([10, 15, 22, 33, 47, 68])
E12 = series([10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82])
E24 = series([10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30, 33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91])
SUPPLIES = [Value(v) for v in '3 5 6 9 10 12 15 18 20 24'.split()]
GAINS = [Value(v) for v in '50 80 100 120 150 200 250 300'.split()]


class Draw:
    def __init__(self, key, resistors):
        self.generator = Generator(key)
        self.resistors = resistors

    def below(self, count):
        return self.generator.below(count)

    def within(self, values, lowest, highest):
        fitting = [v for v in values if single(lowest) <= v.x <= single(highest)]
        return fitting[self.below(len(fitting))]

    def resistor(self, lowest, highest):
        return self.within(self.resistors, lowest, highest)

    def capacitor(self, lowest, highest):
        return self.within(E6, lowest, highest)

    def supply(self, lowest, highest):
        return self.within(SUPPLIES, lowest, highest)

    def gain(self, lowest, highest):
        return self.within(GAINS, lowest, highest)

    def one_of(self, texts):
        return Value(texts.split()[self.below(len(texts.split()))])


# --- Each formula: its draw, in the order of its file, and its conditions.
# Each returns the values by input name (and the answer), or None when the
# circuit does not fit.

VBE_SINGLE = single(0.7)


def formula9(d):
    v = {'RA': d.resistor(1000, 100000), 'RB': d.resistor(1000, 100000), 'C': d.capacitor(1e-9, 1e-5)}
    ra, rb, c = v['RA'].x, v['RB'].x, v['C'].x
    f = single(1.44 / ((2 * rb + ra) * c))
    return v if 1 <= f <= 100000 else None


def formula12(d):
    v = {'V': d.supply(5, 24)}
    for r in ('R1', 'R2', 'R3'):
        v[r] = d.resistor(1000, 47000)
    u, r1, r2, r3 = (v[k].x for k in ('V', 'R1', 'R2', 'R3'))
    vab = single(u * r2 / (r1 + r2))
    rp = single(1 / (1 / r2 + 1 / r3))
    vab2 = single(u * rp / (r1 + rp))
    powers = [(u - vab) ** 2 / r1, vab ** 2 / r2, (u - vab2) ** 2 / r1, vab2 ** 2 / r2, vab2 ** 2 / r3]
    return v if max(single(p) for p in powers) <= 0.25 else None


def formula36(d):
    v = {'VBB': d.supply(3, 12)}
    v['VEE'] = Value(0) if d.below(2) == 0 else Value(-d.supply(5, 15).decimal)
    v['VCC'] = d.supply(5, 24)
    v['RB'] = d.resistor(10000, 470000)
    v['RE'] = d.resistor(100, 4700)
    v['RC'] = d.resistor(470, 10000)
    v['B'] = d.gain(50, 300)
    answer = 1 if d.below(2) == 0 else 2
    v['analisis'] = answer
    if answer == 1:
        v['VCES'] = d.one_of('0.1 0.2 0.3')
    else:
        v['RL'] = d.resistor(1000, 100000)
    vbb, vee, vcc, rb, re, rc, b = (v[k].x for k in ('VBB', 'VEE', 'VCC', 'RB', 'RE', 'RC', 'B'))
    ib = single((vbb - vee - VBE_SINGLE) / ((1 + b) * re + rb))
    ic = single(b * ib)
    ie = single(ic + ib)
    vce = single(-ie * re - vee + vcc - rc * ic)
    if not (ib > 0 and vce >= 1 and not vce < 0.7):
        return None
    if answer == 1:
        vces = v['VCES'].x
        ies = single(((vbb - VBE_SINGLE - vee) * rc + (vcc - vces - vee) * rb) / (rb * rc + rc * re + rb * re))
        ics = single((vcc - vces - vee - ies * re) / rc)
        ibs = single(ies - ics)
        if not (ibs > 0 and ics > 0):
            return None
    return v


def formula49(d):
    v = {'Vo': d.one_of('1 2 5 10'), 'Vi': d.one_of('0.01 0.02 0.05 0.1'),
         'VCC': d.supply(9, 15), 'VEE': d.supply(9, 15),
         'R1': d.resistor(10000, 100000), 'R2': d.resistor(4700, 47000), 'RE1': d.resistor(470, 4700),
         'RC1': d.resistor(1000, 10000), 'B1': d.gain(50, 300),
         'R3': d.resistor(10000, 100000), 'R4': d.resistor(4700, 47000), 'RC2': d.resistor(1000, 10000),
         'RE2': d.resistor(470, 4700)}
    v['D'] = Value(d.below(2))
    v['B2'] = d.gain(50, 300)
    v['RL'] = d.resistor(1000, 100000)
    x = {k: val.x for k, val in v.items()}
    vb1 = single(x['VCC'] * x['R2'] / (x['R1'] + x['R2']))
    rb1 = single(1 / (1 / x['R1'] + 1 / x['R2']))
    ib1 = single((vb1 - 0.7) / ((1 + x['B1']) * x['RE1'] + rb1))
    ic1 = single(x['B1'] * ib1)
    ie1 = single(ic1 + ib1)
    vce1 = single(x['VCC'] - ic1 * x['RC1'] - ie1 * x['RE1'])
    vb2 = single((x['VCC'] + x['VEE']) * x['R4'] / (x['R3'] + x['R4']) - x['VEE'])
    rb2 = single(1 / (1 / x['R3'] + 1 / x['R4']))
    ib2 = single((vb2 + x['VEE'] - 0.7) / ((1 + x['B2']) * x['RE2'] + rb2))
    ic2 = single(x['B2'] * ib2)
    ie2 = single(ic2 + ib2)
    vce2 = single(x['VCC'] + x['VEE'] - ic2 * x['RC2'] - ie2 * x['RE2'])
    fits = ib1 > 0 and ib2 > 0 and vce1 >= 1 and vce2 >= 1 and not vce1 < 0.7 and not vce2 < 0.7
    return v if fits else None


def formula71(d):
    v = {'RE': d.resistor(47, 1000), 'RB2': d.resistor(470, 220000), 'V': d.supply(6, 24),
         'RB1': d.resistor(1000, 47000), 'RAJ': d.resistor(1000, 10000), 'B1': d.gain(50, 300),
         'B2': d.gain(50, 300), 'VLED': d.one_of('1.8 2 2.2'), 'RC2': d.resistor(220, 2200)}
    x = {k: val.x for k, val in v.items()}
    rth = single(x['RE'] * x['RB2'] / (x['RE'] + x['RB2']))
    vth = single(VBE_SINGLE * x['RE'] / (x['RE'] + x['RB2']))
    ib1 = single((x['V'] - VBE_SINGLE - vth) / (x['RB1'] + x['RAJ'] + (x['B1'] + 1) * rth))
    ie1 = single((x['B1'] + 1) * ib1)
    ve1 = single(ie1 * rth + vth)
    ib2 = single((ve1 - VBE_SINGLE) / x['RB2'])
    ic2 = single(x['B2'] * ib2)
    ic2max = single((x['V'] - x['VLED'] - single(0.1)) / x['RC2'])
    vela = single((x['V'] - VBE_SINGLE - vth) / (x['RB1'] + x['RAJ'] + rth) * rth + vth)
    saturated = ic2 > ic2max
    cut_off = vela < VBE_SINGLE
    fits = saturated == cut_off and ib1 > 0 and ib2 > 0 and ic2max > 0 and x['V'] - ve1 >= VBE_SINGLE
    return v if fits else None


def formula108(d):
    v = {'TJmax': d.one_of('150 175 200'), 'TA': d.one_of('25 30 35 40'),
         'RJA': d.one_of('35 40 50 62.5 70 80'), 'K': d.one_of('0.5 0.6 0.7 0.8'),
         'P': d.one_of('5 8 10 12 15 20 25 30'), 'RJC': d.one_of('0.5 1 1.25 1.5 2 3'),
         'RCD': d.one_of('0.2 0.3 0.5 1')}
    x = {k: val.x for k, val in v.items()}
    tj = single(x['TJmax'] * x['K'])
    pmax = single((x['TJmax'] - x['TA']) / x['RJA'])
    rda = single((tj - x['TA']) / x['P'] - (x['RJC'] + x['RCD']))
    if not (pmax < x['P'] and rda > 0):
        return None
    return v if single(1 / (rda * 0.0025)) <= 1000 else None


FORMULAS = {9: formula9, 12: formula12, 36: formula36, 49: formula49, 71: formula71, 108: formula108}


def draw(formula, seed, name, student_id, draw_number, resistors):
    fields = [formula, seed, name] + ([student_id] if student_id is not None else []) + [draw_number]
    d = Draw(key_of(fields), resistors)
    for _ in range(1000):
        values = FORMULAS[formula](d)
        if values is not None:
            return values
    raise SystemExit('no circuit fits')


# --- The list and the sheet.

ID_COLUMNS = {'id', 'dni', 'legajo', 'matricula', 'documento'}


def fold(cell):
    text = cell.strip().lower()
    for accented, plain in (('á', 'a'), ('é', 'e'), ('í', 'i'), ('ó', 'o'), ('ú', 'u'), ('ñ', 'n')):
        text = text.replace(accented, plain)
    return text


def split_csv_line(line, separator):
    """One line of a list's CSV (no quoted line ends in the fixtures)."""
    cells, cell, quoted = [], '', False
    i = 0
    while i < len(line):
        c = line[i]
        if quoted and c == '"' and line[i + 1:i + 2] == '"':
            cell += '"'
            i += 1
        elif c == '"':
            quoted = not quoted
        elif c == separator and not quoted:
            cells.append(cell)
            cell = ''
        else:
            cell += c
        i += 1
    return cells + [cell]


def read_list(path):
    """(columns, students): each student (name, id or None, other cells)."""
    raw = open(path, 'rb').read()
    if raw.startswith(b'\xff\xfe') or raw.startswith(b'\xfe\xff'):
        text = raw.decode('utf-16')
    else:
        try:
            text = raw.decode('utf-8-sig')
        except UnicodeDecodeError:  # a list saved as "Western Europe"
            text = raw.decode('cp1252')
    lines = [line for line in text.splitlines() if line.strip()]
    first = lines[0]
    separator = max(';,\t', key=lambda s: first.count(s)) if any(s in first for s in ';,\t') else ','
    header = split_csv_line(first, separator)
    if 'alumno' not in [fold(c) for c in header]:
        return [], [(line.strip(), None, []) for line in lines]
    name_cell = [fold(c) for c in header].index('alumno')
    while header and not header[-1].strip():
        header.pop()
    others = [i for i in range(len(header)) if i != name_cell]
    id_cell = next((i for i in others if fold(header[i]) in ID_COLUMNS), None)
    students = []
    for line in lines[1:]:
        cells = split_csv_line(line, separator) + [''] * len(header)
        students.append((cells[name_cell].strip(), cells[id_cell].strip() if id_cell is not None else None,
                         [cells[i] for i in others]))
    return [header[i] for i in others], students


def is_number(text):
    return re.fullmatch(r'\s*[+-]?[0-9.,]*[0-9][0-9.,]*([eE][+-]?[0-9]+)?\s*', text) is not None


def csv_cell(text, separator):
    """A text cell: after an apostrophe when a spreadsheet would take it for
    a formula (it begins with = + - @, a tab or a CR, after any apostrophes
    of its own, and is not a number), in quotes when it holds the separator,
    a quote or a line end."""
    bare = text.lstrip("'")
    mark = "'" if bare and bare[0] in '=+-@\t\r' and not is_number(bare) else ''
    if any(c in text for c in (separator, '"', '\r', '\n')):
        return '"' + mark + text.replace('"', '""') + '"'
    return mark + text


def program_header(program, formula, separator, *options):
    """The header `--cabecera FORMULA` writes, with these options."""
    return subprocess.run([program, '--cabecera', str(formula), *options, '--separador', separator],
                          check=True, capture_output=True).stdout.decode('utf-8-sig').rstrip('\n')


def main():
    program, formula, list_path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    options = dict(zip(sys.argv[4::2], sys.argv[5::2]))
    seed = options.get('--semilla', '1')
    resistors = E24 if options.get('--serie') == 'E24' else E12
    separator = {'tab': '\t', ',': ',', ';': ';'}[options.get('--separador', ';')]
    decimal_mark = '.' if separator == ',' else ','
    header = program_header(program, formula, options.get('--separador', ';'), '--corregir').split(separator)
    inputs = [cell.split(' (')[0] for cell in program_header(program, formula, ';').split(';')[1:]]
    columns, students = read_list(list_path)
    figures = len(header) - 1 - len(inputs)

    out = ['\ufeff' + separator.join(['alumno', 'intento'] + [csv_cell(c, separator) for c in columns] + header[1:])]
    drawn_before = set()
    for name, student_id, cells in students:
        draw_number = 1
        while True:
            values = draw(formula, seed, name, student_id, draw_number, resistors)
            row = []
            for input_name in inputs:
                value = values.get(input_name)
                if value is None:
                    row.append('')
                elif isinstance(value, int):
                    row.append(str(value))
                else:
                    row.append(value.text().replace('.', decimal_mark))
            if tuple(row) not in drawn_before:
                drawn_before.add(tuple(row))
                break
            draw_number += 1
        out.append(separator.join([csv_cell(name, separator), str(draw_number)] +
                                  [csv_cell(c, separator) for c in cells] + row + [''] * figures))
    sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('utf-8'))


if __name__ == '__main__':
    main()
