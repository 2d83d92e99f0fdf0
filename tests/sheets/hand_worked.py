#!/usr/bin/python3
"""Hand-worked class sheets and the marks a fair examiner gives them.

This script knows the six formulas on its own (exact rationals, every
operation rounded as the program's extended format rounds it, every stored
value to float; exact.py, circuits.py), works circuits as students work them
by hand (students.py: 3 significant figures carried, other right routes,
named slips, slips of writing), marks the sheets as a fair examiner would
(examiner.py) and writes them as class sheets (cases/NAME.csv) with the
marks expected (cases/NAME.json). It never asks the program for a value.

    hand_worked.py generate          write cases/ again (fixed seeds)
    hand_worked.py generate --check  fail if cases/ is not what it writes
    hand_worked.py check PROGRAM [--all] [--case NAME]...
        run `PROGRAM --tabla N --corregir` on every case and compare each
        figure's mark, its reason, `de`, `primer error` and the counts with
        the expected ones; then type every case that the dialogue takes as
        it stands (no options, no unreadable cell) into `PROGRAM -c`, a row
        a pass, and compare its mark lines the same way (NAME:dialogo).
        Only the cases named in fair_marks_on.txt (one a line, or `*` for
        all) can fail the check; the others' differences are counted as
        pending. --all (or FAIR_MARKS_ALL=1) makes every case count.

Standard library only; run by /usr/bin/python3.
"""
import csv
import io
import json
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from circuits import CIRCUITS  # noqa: E402

CASES = os.path.join(HERE, "cases")
# a case's name with this after it, in fair_marks_on.txt, is the same case
# typed into the dialogue's -c
DIALOGUE = ":dialogo"
ON_LIST = os.path.join(HERE, "fair_marks_on.txt")


# -- writing the cases ----------------------------------------------------
def case_files(case):
    c = CIRCUITS[case.number]
    sep = ";" if case.comma else ","
    header = ["alumno"] + [h for _n, h in c.inputs]
    figure_columns = []
    for f in c.figures:
        if any(f.column in row.cells for row in case.rows):
            unit = case.columns.get(f.column)
            header.append(f.column + (f" ({unit})" if unit else ""))
            figure_columns.append(f.column)
    out = io.StringIO()
    w = csv.writer(out, delimiter=sep, lineterminator="\n")
    w.writerow(header)
    for row in case.rows:
        cells = [row.name]
        for name, _h in c.inputs:
            text = row.inputs.get(name, "") or ""
            cells.append(text.replace(".", ",") if case.comma else text)
        cells += [row.cells.get(col, "") for col in figure_columns]
        w.writerow(cells)
    table = ("\ufeff" if case.comma else "") + out.getvalue()
    expected = {"formula": case.number, "separator": sep, "args": case.args,
                "rows": [row.expected() for row in case.rows]}
    if case.summary:
        expected["summary"] = case.summary
    return table, json.dumps(expected, ensure_ascii=False, indent=1) + "\n"


def generate(check_only):
    from cases import all_cases
    from exact import self_check
    self_check()
    os.makedirs(CASES, exist_ok=True)
    wanted = {}
    for case in all_cases():
        table, expected = case_files(case)
        wanted[case.name + ".csv"] = table
        wanted[case.name + ".json"] = expected
    stale = []
    for name, text in sorted(wanted.items()):
        path = os.path.join(CASES, name)
        old = open(path, encoding="utf-8", newline="").read() if os.path.exists(path) else None
        if old != text:
            stale.append(name)
            if not check_only:
                with open(path, "w", encoding="utf-8", newline="") as f:
                    f.write(text)
    extra = sorted(set(os.listdir(CASES)) - set(wanted))
    if check_only:
        for name in stale + extra:
            print(f"cases/{name} is not what hand_worked.py generate writes")
        return 1 if stale or extra else 0
    for name in extra:
        os.remove(os.path.join(CASES, name))
    print(f"{len(wanted) // 2} cases, {len(stale)} files written, {len(extra)} removed")
    return 0


# -- checking the program -------------------------------------------------
def reason_matches(got, want, how):
    if how == "exact":
        return got == want
    if how == "word":
        head = want.split(":")[0] + ":" if ":" in want else want
        return got.startswith(head)
    if how == "nota":
        return True
    if how == "named":
        return got != "" and not got.startswith("coma:")
    raise ValueError(how)


def read_answer(text, sep):
    rows = list(csv.reader(io.StringIO(text.lstrip("\ufeff")), delimiter=sep))
    header = rows[0]
    return [dict(zip(header, r)) for r in rows[1:] if r]


def compare_row(want, got):
    diffs = []
    for column, (nota, motivo, how) in want["marks"].items():
        g_nota = got.get(column + " nota")
        g_motivo = got.get(column + " motivo", "")
        if g_nota is None:
            diffs.append(f"{column}: not marked")
            continue
        if g_nota != nota or not reason_matches(g_motivo, motivo, how):
            shown = motivo if how == "exact" else f"{motivo} [{how}]"
            diffs.append(f"{column}: «{g_nota}; {g_motivo}», expected «{nota}; {shown}»")
    if got.get("primer error", "") != want["primer error"]:
        diffs.append(f"primer error: «{got.get('primer error', '')}», "
                     f"expected «{want['primer error']}»")
    for count in ("bien", "arrastrado", "mal", "sin valor"):
        if count in got and str(want["counts"][count]) != got[count]:
            diffs.append(f"{count}: {got[count]}, expected {want['counts'][count]}")
    return diffs


SUMMARY_COUNTS = ("bien", "arrastrado", "mal")
# the columns --resumen adds after its first five, in this order
SUMMARY_ADDED = ("en blanco", "ilegible", "sin valor", "primer error")


def summary_matches(got, want, how):
    if how == "skip":
        return True
    return reason_matches(got, want, how)


def compare_summary(want, text, sep):
    """The class summary: a row per figure, its counts and commonest reason,
    then its blank, unreadable and no-value cells and first errors."""
    rows = list(csv.reader(io.StringIO(text.lstrip("\ufeff")), delimiter=sep))
    if not rows:
        return ["no summary written"]
    by_figure = {r[0]: r for r in rows[1:] if r}
    diffs = []
    for w in want:
        r = by_figure.get(w["figura"])
        if r is None:
            diffs.append(f"summary: no row for {w['figura']}")
            continue
        got = dict(zip(SUMMARY_COUNTS, r[1:4]))
        got.update(zip(SUMMARY_ADDED, r[5:9]))
        for key in SUMMARY_COUNTS + SUMMARY_ADDED:
            if got.get(key) != str(w[key]):
                diffs.append(f"summary {w['figura']}: {key} {got.get(key)}, expected {w[key]}")
        motive = r[4] if len(r) > 4 else ""
        if not summary_matches(motive, w["motivo"], w["compare"]):
            diffs.append(f"summary {w['figura']}: reason «{motive}», expected «{w['motivo']}» "
                         f"[{w['compare']}]")
    return diffs


def check_case(program, name):
    expected = json.load(open(os.path.join(CASES, name + ".json"), encoding="utf-8"))
    cmd = [program, "--tabla", str(expected["formula"]), "--corregir", *expected["args"]]
    with tempfile.TemporaryDirectory() as work:
        summary = os.path.join(work, "resumen.csv")
        if "summary" in expected:
            cmd += ["--resumen", summary]
        run = subprocess.run(cmd + [os.path.join(CASES, name + ".csv")], capture_output=True,
                             timeout=60)
        summary_text = (open(summary, encoding="utf-8").read() if os.path.exists(summary)
                        else "")
    answer = read_answer(run.stdout.decode("utf-8", "replace"), expected["separator"])
    diffs = []
    if len(answer) != len(expected["rows"]):
        return [f"{len(answer)} rows answered, {len(expected['rows'])} expected"], 0
    for want, got in zip(expected["rows"], answer):
        for d in compare_row(want, got):
            diffs.append(f"{want['alumno']}: {d}")
    if "summary" in expected:
        diffs += compare_summary(expected["summary"], summary_text, expected["separator"])
    return diffs, len(expected["rows"])


def sheet_rows(name, expected):
    """The case's rows as the dialogue takes them: (inputs, cells by code)."""
    from dialogue import typed_figure
    c = CIRCUITS[expected["formula"]]
    text = open(os.path.join(CASES, name + ".csv"), encoding="utf-8-sig").read()
    table = list(csv.reader(io.StringIO(text), delimiter=expected["separator"]))
    header, out = table[0], []
    for row in table[1:]:
        cells = dict(zip(header, row))
        inputs = {n: cells.get(h, "") for n, h in c.inputs}
        figures = {}
        for column, cell in cells.items():
            base, _sep, unit = column.partition(" (")
            f = c.by_column.get(base)
            if f is not None and cell != "":
                figures[f.code] = typed_figure(cell, unit.rstrip(")") or None, f.unit)
        out.append((inputs, figures))
    return out


def check_dialogue(program, name):
    """The case's rows typed into `PROGRAM -c`, one pass each: the same
    marks, first error and counts as the table's, under a heading that
    says the tolerance. None for a case the dialogue cannot take as it
    stands (unreadable cells)."""
    from dialogue import heading, passes, read_marks, session
    expected = json.load(open(os.path.join(CASES, name + ".json"), encoding="utf-8"))
    unreadable = any(m[1] == "no es un número" for r in expected["rows"] for m in r["marks"].values())
    if unreadable:
        return None, 0
    rows = sheet_rows(name, expected)
    typed = session(expected["formula"], rows)
    run = subprocess.run([program, "-c", *expected["args"]], input=typed.encode("utf-8"),
                         capture_output=True, timeout=60)
    tolerance = dict(zip(expected["args"], expected["args"][1:])).get("--tolerancia", "1")
    outputs = passes(run.stdout.decode("utf-8", "replace"))
    if len(outputs) != len(rows):
        return [f"{len(outputs)} passes, {len(rows)} expected"], 0
    diffs = []
    for want, out in zip(expected["rows"], outputs):
        if heading(tolerance) not in out:
            diffs.append(f"{want['alumno']}: no heading «{heading(tolerance)}»")
        marks, first, counts = read_marks(out)
        got = {"primer error": first, **{k: str(v) for k, v in counts.items()}}
        for column, (nota, motivo) in marks.items():
            got[column + " nota"], got[column + " motivo"] = nota, motivo
        for d in compare_row(want, got):
            diffs.append(f"{want['alumno']}: {d}")
    return diffs, len(rows)


def on_list():
    if not os.path.exists(ON_LIST):
        return set()
    names = set()
    for line in open(ON_LIST, encoding="utf-8"):
        line = line.split("#")[0].strip()
        if line:
            names.add(line)
    return names


def check(program, every, only):
    names = sorted(n[:-5] for n in os.listdir(CASES) if n.endswith(".json"))
    if only:
        names = [n for n in names if n in only]
    on = on_list()
    failed, pending = [], []
    runs = [(name, check_case) for name in names]
    runs += [(name + DIALOGUE, check_dialogue) for name in names]
    skipped = 0
    for name, run in runs:
        diffs, rows = run(program, name.removesuffix(DIALOGUE))
        if diffs is None:
            skipped += 1
            continue
        counted = every or "*" in on or name in on
        if diffs and counted:
            failed.append(name)
            print(f"FAIL {name}: {len(diffs)} marks differ ({rows} rows)")
            for d in diffs:
                print(f"  {name} {d}")
        elif diffs:
            pending.append((name, len(diffs)))
        else:
            print(f"ok   {name} ({rows} rows)")
    for name, n in pending:
        print(f"pendiente {name}: {n} marks differ (not yet in fair_marks_on.txt)")
    agree = len(runs) - len(failed) - len(pending) - skipped
    print(f"{agree} cases agree, {len(failed)} fail, {len(pending)} pending")
    return 1 if failed else 0


def main(argv):
    if not argv or argv[0] not in ("generate", "check"):
        print(__doc__)
        return 2
    if argv[0] == "generate":
        return generate("--check" in argv[1:])
    program = argv[1]
    every = "--all" in argv or os.environ.get("FAIR_MARKS_ALL") == "1"
    only = [argv[i + 1] for i, a in enumerate(argv) if a == "--case"]
    return check(program, every, only)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
