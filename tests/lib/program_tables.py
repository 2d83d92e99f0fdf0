"""What the page's tests take from the program itself instead of keeping
lists of their own: its formulas (as its directory lists them), the values
each asks for before its pass shows anything, each formula's figures (the
columns of its sheet's header, -c --cabecera), and how many lines of a
session its first pass takes. Each is found by running the native program,
so that a formula added or changed is met without a list to edit."""

import functools
import re
import subprocess

import terminal_oracle

# The question that ends every pass.
REPEAT = ' 1)Repetir formula 2)Salir. >>'


def _output(native, arguments=(), text=''):
    return subprocess.run([native, *arguments], input=text.encode(), capture_output=True,
                          check=True).stdout.decode('utf-8')


@functools.lru_cache(maxsize=None)
def formulas(native):
    """The formulas of the directory, in its order."""
    return tuple(int(number) for number in re.findall(r'\n F(\d+) ->', _output(native, text='0\n2\n')))


def _before_each_read(native, lines):
    """What the program had written before it waited for each line."""
    data = [line.encode('utf-8') + b'\n' for line in lines]
    output, points = terminal_oracle.run(native, data)
    return [None if point is None else output[:point].decode('utf-8', errors='replace') for point in points]


@functools.lru_cache(maxsize=None)
def values_asked(native, formula):
    """How many values the formula asks for before its pass shows anything:
    its prompts up to the first wait after a figure was printed ("=" and a
    number)."""
    before = _before_each_read(native, [str(formula)] + ['1'] * 40)
    written = [later[len(earlier):] for earlier, later in zip(before, before[1:])]
    # written[0] is the formula's first screen: its number echoed, its
    # heading, its first prompt.
    return next(i for i in range(1, len(written)) if re.search(r'= ?(-?[0-9]|Inf|NaN)', written[i]))


def first_pass(native, lines):
    """How many of the lines a session types before its first pass asks
    whether to repeat it."""
    before = _before_each_read(native, lines)
    return next(i for i, text in enumerate(before) if text is not None and text.endswith(REPEAT))


def _columns(native, arguments):
    header = _output(native, [*arguments, '--separador', ',']).lstrip('\ufeff').rstrip('\n')
    return header.split(',')


@functools.lru_cache(maxsize=None)
def input_columns(native, formula):
    """The formula's inputs as a sheet's header names them, with their
    units ("RB (ohms)"), after "alumno"."""
    return tuple(_columns(native, ['--cabecera', str(formula)])[1:])


@functools.lru_cache(maxsize=None)
def figures(native, formula):
    """The formula's figures by name, as a sheet names them (the columns of
    -c's header that are not the plain header's), without their units."""
    inputs = set(_columns(native, ['--cabecera', str(formula)]))
    return tuple(re.sub(r' \([^)]*\)$', '', column)
                 for column in _columns(native, ['-c', '--cabecera', str(formula)]) if column not in inputs)
