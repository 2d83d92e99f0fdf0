"""A student's row of a class sheet: the circuit, the figures as the student
wrote them (units, decimal mark, slips of writing), and the marks the
examiner gives them, checked to be clear-cut."""
from fractions import Fraction

from exact import Num
from circuits import ProgramPass
from examiner import Entry, mark_sheet
from students import TYPED, number_text, unit_size, work


class Unclear(Exception):
    """The row's marks hang on a hair (a tolerance or an ambiguity): a
    program could mark it either way, so it makes no test."""


def nice_size(family, value):
    """The unit a student writes a value in: its number between 1 and 1000
    where the family allows it."""
    sizes = sorted((Fraction(s) for s in TYPED.get(family, {1: []})), reverse=True)
    if value.is_inf() or value.is_zero():
        return Fraction(1)
    a = abs(value.q())
    for s in sizes:
        if a / s >= 1:
            return s
    return sizes[-1]


class Written:
    """How a student writes one figure: the unit (typed after the number,
    or the column's), the number, and a slip of writing if any."""

    def __init__(self, form="bare", unit=None, slip=None):
        self.form, self.unit, self.slip = form, unit, slip


def typed_unit(family, size, form, rng):
    forms = TYPED[family][size]
    if form == "compact":
        short = [f for f in forms if len(f) == 1]
        return short[0] if short else forms[0]
    long = [f for f in forms if len(f) > 1] or forms
    return rng.choice(long) if rng else long[0]


def write_figure(fig, value, column_unit, how, comma, rng=None):
    """(cell text, Entry) of a figure the student worked as `value`."""
    slip = how.slip or ()
    family = fig.family
    col_unit = column_unit if column_unit is not None else fig.unit
    if slip and slip[0] == "text":
        text, number, unit = slip[1], slip[2], slip[3]
        if number is None:
            return text, None  # not a number: told, and left unmarked
        size = unit_size(family, unit) if unit else unit_size(family, col_unit)
        value_w = number if isinstance(number, Num) else Num.of(Fraction(number) * size)
        return text, Entry(text, value_w, unit or col_unit, size)
    if how.form == "bare":
        unit, size = col_unit, unit_size(family, col_unit)
        suffix = ""
    else:
        size = Fraction(how.unit) if how.unit is not None else nice_size(family, value)
        unit = typed_unit(family, size, how.form, rng)
        suffix = unit if how.form == "compact" else " " + unit
    if value.is_inf():
        text = ("-" if value.neg else "") + "∞"
        return text + suffix, Entry(text, value, unit, size)
    number = value.q() / size
    label_unit, label_size = unit, size
    if slip and slip[0] == "unit":
        # the number right in one unit, written with another's name
        label_unit = slip[1]
        label_size = unit_size(family, label_unit) if label_unit else unit_size(family, col_unit)
        if slip[1] == "":
            label_unit = col_unit
            suffix = ""
        else:
            suffix = label_unit if len(label_unit) == 1 else " " + label_unit
    elif slip and slip[0] == "comma":
        number = number * Fraction(10) ** slip[1]
    elif slip and slip[0] == "sign":
        number = -number
    elif slip and slip[0] == "fraction":
        number = number / 100
    text = number_text(number, comma) + suffix
    return text, Entry(text, Num.of(number * label_size), label_unit, label_size)


class Row:
    def __init__(self, name, inputs, cells, examiner, unreadable=()):
        self.name, self.inputs, self.cells, self.examiner = name, inputs, cells, examiner
        self.unreadable = set(unreadable)

    def expected(self):
        ex = self.examiner
        marks = {}
        for f in ex.figures:
            m = ex.marks.get(f.code)
            if m is not None:
                marks[f.column] = [m.status if m.status != "sin valor" else "", m.reason, m.compare]
            elif f.column in self.unreadable:
                marks[f.column] = ["", "no es un número", "word"]
        return {"alumno": self.name, "marks": marks, "primer error": ex.first_error(),
                "counts": ex.counts()}


def marks_key(ex):
    return (tuple(sorted((k, m.key()) for k, m in ex.marks.items())), ex.first_error())


def typed(text, number, unit=None):
    """A figure written as `text`: the number (a decimal text, or a Num
    such as an infinity) in `unit` (the column's when None)."""
    return Written(slip=("text", text, number, unit))


def build_row(circuit, name, inputs, columns, comma, routes=None, slips=None, carry=None,
              written=None, blank=(), only=None, expect=None, tolerance=Fraction(1), rng=None,
              strict=True, digits=3):
    """A row: the student works the circuit, writes each figure as `written`
    says (Written per code, default bare in the column's unit; only the
    figures of `only`, when given, and none of `blank`), and the examiner
    marks it. `expect` ({code: status}) states what the row is made to
    show, and is checked. With strict, a row whose marks are not clear-cut
    raises Unclear."""
    p = ProgramPass(circuit, inputs)
    figs = [f for f in circuit.screen_figures(p) if f.code not in blank
            and (only is None or f.code in only)]
    env = work(circuit, inputs, figs, routes, slips, carry, digits)
    written = written or {}
    cells, entries, unreadable = {}, {}, []
    for f in figs:
        how = written.get(f.code, Written())
        text, entry = write_figure(f, env.written[f.code], columns.get(f.column), how, comma, rng)
        cells[f.column] = text
        if entry is None:
            unreadable.append(f.column)
        else:
            entries[f.code] = entry
    ex = mark_sheet(circuit, inputs, entries, tolerance, p)
    for code, status in (expect or {}).items():
        got = ex.marks[code]
        if status not in (got.status, got.status + " " + got.kind):
            raise AssertionError(f"{name}: {code} is {got.status} {got.kind} {got.reason!r}, "
                                 f"made to be {status}")
    if strict:
        check_clear(circuit, inputs, entries, tolerance, ex)
    return Row(name, inputs, cells, ex, unreadable)


def check_clear(circuit, inputs, entries, tolerance, ex):
    notes = [(k, n) for k, m in ex.marks.items() for n in m.notes]
    if notes:
        raise Unclear(notes)
    key = marks_key(ex)
    for factor in (Fraction(97, 100), Fraction(103, 100)):
        other = mark_sheet(circuit, inputs, entries, Fraction(tolerance) * factor, ex.program)
        if marks_key(other) != key:
            raise Unclear("a tolerance decides it by a hair")
