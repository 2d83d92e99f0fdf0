"""The class sheets of the test, each a list of rows with its expected
marks: a class of hand-worked sheets with no slip, and one sheet for each
rule of fair marking, every circuit and figure drawn from a fixed seed."""
from fractions import Fraction
import random

from circuits import CIRCUITS
from sheets import Written, Unclear, build_row
from students import HEADER_UNITS, draw_circuit


class Case:
    def __init__(self, name, number, comma, columns, rows, args=(), summary=False):
        self.name, self.number, self.comma = name, number, comma
        self.columns, self.rows, self.args, self.summary = columns, rows, list(args), summary


def random_columns(circuit, rng):
    """The column of each figure: its bare name (its first unit) or the name
    with a unit of the screen's."""
    cols = {}
    for f in circuit.figures:
        units = HEADER_UNITS.get(f.family)
        if units and rng.random() < 0.5 and f.unit not in ("K", ""):
            cols[f.column] = rng.choice(units)
        else:
            cols[f.column] = None
    return cols


def random_written(fig, rng, column_unit):
    if fig.family in ("", "C", "cm2", "cm", "C/W") or fig.unit == "":
        return Written("bare")
    r = rng.random()
    if column_unit is not None and r < 0.6:
        return Written("bare")
    if r < 0.3:
        return Written("bare")
    return Written("compact" if rng.random() < 0.3 else "unit")


def random_routes(circuit, figs, rng):
    routes = {}
    for f in figs:
        options = ["definición"] + [label for label, _fn in circuit.routes.get(f.code, [])]
        routes[f.code] = rng.choice(options)
    return routes


def hand_worked_class(number, size, seed, comma):
    """A class that works every figure right, to 3 figures carried."""
    rng = random.Random(seed)
    c = CIRCUITS[number]
    columns = random_columns(c, rng)
    rows = []
    while len(rows) < size:
        inputs, p = draw_circuit(number, rng)
        figs = c.screen_figures(p)
        written = {f.code: random_written(f, rng, columns[f.column]) for f in figs}
        try:
            rows.append(build_row(c, f"e{len(rows) + 1:03d}", inputs, columns, comma,
                                  routes=random_routes(c, figs, rng), written=written, rng=rng))
        except Unclear:
            continue
    return Case(f"f{number}_hand_worked_class", number, comma, columns, rows)


CLASS_SIZES = {9: 25, 12: 25, 36: 30, 49: 25, 71: 25, 108: 25}
CLASS_COMMA = {9: False, 12: True, 36: True, 49: False, 71: True, 108: False}


def all_cases():
    cases = []
    for number, size in CLASS_SIZES.items():
        cases.append(hand_worked_class(number, size, 1000 + number, CLASS_COMMA[number]))
    from rules import rule_cases
    return cases + rule_cases()
