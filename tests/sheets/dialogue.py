"""The same sheets typed into the dialogue's -c: what a student types for a
row of a class sheet (the circuit, then each screen's figures, one a line,
Enter for one left out), and the marks read back from the mark lines."""
import re

from circuits import CIRCUITS, ProgramPass

# the figures each screen of formula 36 asks for, after the sub-menu answer
F36_BIAS = ["IB", "IC", "IE", "VCE", "PRC", "PRE", "PRB", "PT"]
F36_SATURATION = ["IBS", "ICS", "IES", "PRCS"]
F36_PARAMETERS = ["gm", "rpi", "ro", "rd", "ru"]
F36_GAINS = ["AV_sin", "Zin_sin", "Zout_sin", "AV_con", "Zin_con", "Zout_con", "AV_base",
             "Zin_base", "Zout_base"]

MARK_LINE = re.compile(r"^(?P<name>[^=;]+?) = (?P<text>[^;]*); programa (?P<program>[^;]*); "
                       r"(?P<rest>.*)$")
COUNTS_LINE = re.compile(r"^bien \d+, arrastrado \d+, mal \d+(?:, sin valor \d+)?"
                         r"(?:; primer error: (?P<first>.+))?$")


def typed_figure(cell, column_unit, first_unit):
    """A cell as the student types it at the figure's prompt, which reads a
    bare number in the figure's first unit: a bare number of a column in
    another unit gets that unit."""
    if cell == "" or column_unit in (None, first_unit) or not looks_bare(cell):
        return cell
    return f"{cell} {column_unit}"


def looks_bare(cell):
    return re.fullmatch(r"-?[0-9]+([.,][0-9]+)?", cell) is not None


def pass_lines(number, inputs, cells):
    """The lines typed for one row, one pass of the formula: cells by
    figure code (as typed), inputs by name (as the sheet holds them)."""
    c = CIRCUITS[number]
    if number != 36:
        plain = {k: v.replace(",", ".") for k, v in inputs.items()}
        asked = c.screen_figures(ProgramPass(c, plain))
        return [inputs[name] for name, _h in c.inputs] + [cells.get(f.code, "") for f in asked]
    lines = [inputs[name] for name in ("VBB", "VEE", "VCC", "RB", "RE", "RC", "B")]
    lines += [cells.get(code, "") for code in F36_BIAS]
    analysis = inputs.get("analisis") or "3"
    lines.append(analysis)
    if analysis == "1":
        lines.append(inputs["VCES"])
        lines += [cells.get(code, "") for code in F36_SATURATION]
    elif analysis == "2":
        lines += [cells.get(code, "") for code in F36_PARAMETERS]
        lines.append(inputs["RL"])
        lines += [cells.get(code, "") for code in F36_GAINS]
    return lines


def session(number, rows):
    """Every row a pass of one session: the formula, each pass, 1 to repeat
    it, and 2 to leave the formula and the program."""
    lines = [str(number)]
    for i, (inputs, cells) in enumerate(rows):
        lines += pass_lines(number, inputs, cells)
        lines.append("1" if i < len(rows) - 1 else "2")
    return "\n".join(lines + ["2"]) + "\n"


def passes(output):
    """The output of each pass, cut at the repeat question."""
    return output.split(" 1)Repetir formula 2)Salir. >>")[:-1]


def heading(tolerance):
    """The line above a screen's sheet, with the tolerance in force."""
    return f"Su hoja (tolerancia {tolerance.replace('.', ',')} %; Intro deja una cifra sin corregir):"


def read_marks(output):
    """{figure: (nota, motivo)}, the first error and the counts, from the
    dialogue's mark lines and count lines."""
    marks, first, counts = {}, None, {"bien": 0, "arrastrado": 0, "mal": 0}
    for line in output.replace("\f", "\n").split("\n"):
        m = MARK_LINE.match(line)
        if m:
            rest = m.group("rest")
            if rest.startswith("sin valor"):
                marks[m.group("name")] = ("", rest)
            else:
                nota, _sep, motivo = rest.partition("; ")
                marks[m.group("name")] = (nota, motivo)
            continue
        m = COUNTS_LINE.match(line)
        if m:
            for key, value in re.findall(r"(bien|arrastrado|mal) (\d+)", line):
                counts[key] += int(value)
            if first is None and m.group("first"):
                first = m.group("first").strip()
    return marks, first or "", counts
