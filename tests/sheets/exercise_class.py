#!/usr/bin/python3
"""The teacher's loop, for every formula with exercises: the class sheet
that `PROGRAM --ejercicios N` draws for a list of students is filled with
figures its students work out by hand (students.py: 3 figures carried,
other right routes, named slips, slips of writing), marked by the fair
examiner (examiner.py), and sent through `PROGRAM --tabla N --corregir`:
each figure's mark and reason, `primer error` and the counts must be the
examiner's. The program gives the circuits only; no figure of it is read.
A student whose marks would hang on a hair (a tolerance, an ambiguity)
hands in the right sheet instead, and failing that nothing.

    exercise_class.py PROGRAM

Standard library only; run by /usr/bin/python3.
"""
import csv
import io
import os
import random
import subprocess
import sys
from fractions import Fraction

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from circuits import CIRCUITS, ProgramPass  # noqa: E402
from hand_worked import compare_row  # noqa: E402
from sheets import Unclear, Written, build_row  # noqa: E402

SEED = "2027-A"
STUDENTS = ["Pérez, Ana", "Beto Gómez", "Carla Núñez", "Daniel Ortiz", "Eva Quiroga",
            "Fermín Ruiz", "Gala Sosa", "Héctor Tello", "Inés Uriarte"]
MILLI = Fraction(1, 1000)


def class_sheet(program, number):
    """The program's class sheet of formula `number` for STUDENTS: its
    header and rows, as cells."""
    run = subprocess.run([program, "--ejercicios", str(number), "--alumnos", "-", "--semilla", SEED],
                         input="\n".join(STUDENTS).encode("utf-8"), capture_output=True, timeout=60)
    if run.returncode != 0 or run.stderr:
        sys.exit(f"--ejercicios {number}: status {run.returncode}, {run.stderr.decode()}")
    table = list(csv.reader(io.StringIO(run.stdout.decode("utf-8").lstrip("\ufeff")), delimiter=";"))
    return table[0], table[1:]


def split_column(column):
    base, _sep, unit = column.partition(" (")
    return base, unit.rstrip(")") or None


def ways(circuit, program, rng_seed):
    """How each student of the list works: (what, keyword arguments of
    build_row), one a student, in the list's order."""
    figs = circuit.screen_figures(program)
    codes = [f.code for f in figs]
    slipped = next((code for code in codes if code in circuit.slips), None)
    scaled = next((f.code for f in figs if f.family in ("A", "V", "W") and f.unit in ("A", "V", "W")), None)
    second = codes[1] if len(codes) > 1 else codes[0]
    rng = random.Random(rng_seed)
    out = [("right", {}),
           ("other routes and units", {"routes": {code: label for code in codes
                                                  for label, _fn in circuit.routes.get(code, [])[:1]},
                                       "written": {f.code: Written("unit") for f in figs
                                                   if f.family not in ("", "C", "cm2", "cm", "C/W")},
                                       "rng": rng}),
           ("comma slip, carried", {"written": {second: Written(slip=("comma", 1))},
                                    "carry": {second: lambda v: v * 10}}),
           ("sign slip", {"written": {codes[-1]: Written(slip=("sign",))}}),
           ("the first three figures", {"only": set(codes[:3])}),
           ("nothing handed in", None),
           ("four figures carried", {"digits": 4})]
    if slipped:
        out.insert(2, ("named slip", {"slips": {slipped: circuit.slips[slipped][0][0]}}))
    else:
        out.insert(2, ("comma slip, not carried", {"written": {codes[0]: Written(slip=("comma", -1))}}))
    if scaled:
        out.insert(3, ("scale slip, carried", {"written": {scaled: Written("unit", MILLI, slip=("unit", ""))},
                                               "carry": {scaled: lambda v: v * 1000}}))
    else:
        out.insert(3, ("right, to four figures", {"digits": 4}))
    return out


def fill(number, header, rows):
    """The rows with the figures each student writes, and the marks the
    examiner gives them; the ways the list's students worked, counted."""
    circuit = CIRCUITS[number]
    at = {split_column(column)[0]: i for i, column in enumerate(header)}
    units = {split_column(column)[0]: split_column(column)[1] for column in header}
    columns = {f.column: units.get(f.column) for f in circuit.figures}
    wanted, used = [], []
    for index, row in enumerate(rows):
        inputs = {name: row[at[name]].replace(",", ".") for name, _h in circuit.inputs}
        program = ProgramPass(circuit, inputs)
        what, how = ways(circuit, program, 3200 + index)[index % 9]
        made = None
        for attempt in ([how, {}] if how is not None else []):
            try:
                made = build_row(circuit, row[0], inputs, columns, True, **attempt)
                break
            except Unclear:
                what = "right (the way chosen hung on a hair)"
        if made is None:
            wanted.append({"alumno": row[0], "marks": {}, "primer error": "",
                           "counts": {"bien": 0, "arrastrado": 0, "mal": 0, "sin valor": 0}})
            used.append(what if how is None else "nothing (every way hung on a hair)")
            continue
        for column, text in made.cells.items():
            row[at[column]] = text
        wanted.append(made.expected())
        used.append(what)
    return rows, wanted, used


def marked(program, number, header, rows):
    out = io.StringIO()
    csv.writer(out, delimiter=";", lineterminator="\n").writerows([header] + rows)
    run = subprocess.run([program, "--tabla", str(number), "--corregir"], input=("\ufeff" + out.getvalue()).encode("utf-8"),
                         capture_output=True, timeout=60)
    answer = list(csv.reader(io.StringIO(run.stdout.decode("utf-8").lstrip("\ufeff")), delimiter=";"))
    problems = [] if run.returncode == 0 and not run.stderr else [
        f"--tabla {number} -c: status {run.returncode}, {run.stderr.decode()}"]
    return [dict(zip(answer[0], line)) for line in answer[1:]] if answer else [], problems


def main(program):
    failed = False
    for number in sorted(CIRCUITS):
        header, rows = class_sheet(program, number)
        rows, wanted, used = fill(number, header, rows)
        got, problems = marked(program, number, header, rows)
        diffs = problems + ([f"{len(got)} rows marked, {len(rows)} expected"] if len(got) != len(rows) else [])
        for want, row, what in zip(wanted, got, used):
            diffs += [f"{want['alumno']} ({what}): {d}" for d in compare_row(want, row)]
        mals = sum(w["counts"]["mal"] for w in wanted)
        carried = sum(w["counts"]["arrastrado"] for w in wanted)
        if not mals or not carried:
            diffs.append(f"the class has {mals} figures mal and {carried} carried: too few slips to show the marking")
        for d in diffs:
            print(f"FAIL formula {number}: {d}")
        failed = failed or bool(diffs)
        marks = sum(len(w["marks"]) for w in wanted)
        print(f"formula {number}: {len(rows)} students, {marks} figures marked ({mals} mal, {carried} arrastrado); "
              + ", ".join(used))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
