"""The six formulas as the program computes them, each definition written
once over an environment `e` of named values, and the figures a student
answers, in screen order, with the texts the screen prints for each.

A definition is evaluated three ways: by `ProgramPass` (every operation in
the 80-bit extended format, every stored value rounded to float, constants
at their widths), by a student (exact arithmetic, each written step rounded
to 3 significant figures) and by the examiner (exact, on the student's own
figures). Routes are the textbook equivalents a student may work a figure
by; slips are the common wrong variants, each with its name.
"""
from fractions import Fraction

from exact import (Arith, Num, mode, to_float32, to_double, fixed,
                   float32_of_text, double_of_text, sqrt_rounded, sqrt_exact_enough)

MILLI, MICRO = Fraction(1, 1000), Fraction(1, 10 ** 6)

# Units of each family: the text a student may type and its size in the
# family's base unit.
FAMILIES = {
    "A": [("A", 1), ("mA", MILLI), ("uA", MICRO), ("nA", Fraction(1, 10 ** 9))],
    "V": [("V", 1), ("mV", MILLI), ("uV", MICRO)],
    "W": [("W", 1), ("mW", MILLI), ("uW", MICRO)],
    "s": [("s", 1), ("ms", MILLI), ("us", MICRO)],
    "Hz": [("Hz", 1), ("kHz", 1000), ("MHz", 10 ** 6)],
    "ohms": [("ohms", 1), ("K", 1000), ("M", 10 ** 6), ("", 1), ("Ω", 1), ("kΩ", 1000)],
    "A/V": [("A/V", 1), ("mA/V", MILLI)],
    "porciento": [("porciento", 1)],
    "C": [("C", 1)],
    "C/W": [("C/W", 1), ("W", 1), ("°C/W", 1), ("K/W", 1)],
    "cm2": [("cm2", 1)],
    "cm": [("cm", 1)],
    "": [("", 1), ("V/V", 1)],
}


class Def:
    """One stored (or printed) value: its name, definition and how it is
    kept: 'f' stored as float, 'd' formed at print time (a double)."""

    def __init__(self, name, fn, keep="f", inverse=None):
        self.name, self.fn, self.keep, self.inverse = name, fn, keep, inverse


class Figure:
    """A figure the student answers: its column name, the code name of its
    value, its unit family, its first unit, and how the screen shows it."""

    def __init__(self, column, code, family, unit, shown, analysis=None):
        self.column, self.code, self.family, self.unit = column, code, family, unit
        self.shown, self.analysis = shown, analysis


# -- how the screen prints a value: (unit, size of the unit, value) ------
def three(units, factor1="1000", factor2="1000000"):
    def show(x):
        with mode(Arith.EXTENDED):
            return [(units[0], 1, to_double(x), 6),
                    (units[1], MILLI, to_double(x * Num.of(Fraction(factor1))), 6),
                    (units[2], MICRO, to_double(x * Num.of(Fraction(factor2))), 6)]
    return show


def frequency(x):
    with mode(Arith.EXTENDED):
        return [("Hz", 1, to_double(x), 6),
                ("KHz", 1000, to_double(x * double_of_text("0.001")), 6),
                ("MHz", 10 ** 6, to_double(x * double_of_text("0.000001")), 6)]


def rescaled(units):
    """Formula 12's lines: each further scale the stored value times 1000,
    stored again as a float."""
    def show(x):
        with mode(Arith.EXTENDED):
            second = to_float32(x * Num.of(1000))
            third = to_float32(second * Num.of(1000))
        return [(units[0], 1, x, 6), (units[1], MILLI, second, 6), (units[2], MICRO, third, 6)]
    return show


def two(units):
    def show(x):
        with mode(Arith.EXTENDED):
            return [(units[0], 1, x, 6), (units[1], MILLI, to_double(x * Num.of(1000)), 6)]
    return show


def one(unit, decimals=6):
    return lambda x: [(unit, 1, to_double(x), decimals)]


def kilo(x):
    with mode(Arith.EXTENDED):
        return [("K", 1000, to_double(x / Num.of(1000)), 6)]


def screen_texts(figure, value):
    """[(unit, size, text)] for each scale the screen prints the figure in."""
    return [(u, size, fixed(v, d)) for u, size, v, d in figure.shown(value)]


class Circuit:
    def __init__(self, number, inputs, consts, defs, figures, routes=None, slips=None,
                 shown_when=None):
        self.number, self.inputs, self.consts = number, inputs, consts
        self.defs = {d.name: d for d in defs}
        self.order = [d.name for d in defs]
        self.figures = figures
        self.by_code = {f.code: f for f in figures}
        self.by_column = {f.column: f for f in figures}
        self.routes = routes or {}
        self.slips = slips or {}
        # figures the screen shows only under a condition on the pass
        self.shown_when = shown_when or {}

    def screen_figures(self, program):
        """The figures this pass's screens show, in screen order."""
        out = []
        for f in self.figures:
            if f.analysis is not None and program.analysis != f.analysis:
                continue
            cond = self.shown_when.get(f.code)
            if cond is not None and not cond(program):
                continue
            out.append(f)
        return out


class ProgramPass:
    """Every value of a pass as the program holds it."""

    def __init__(self, circuit, inputs):
        self.circuit = circuit
        self.values = {}
        for name, _header in circuit.inputs:
            text = inputs.get(name)
            if text is not None and text != "":
                self.values[name] = float32_of_text(text)
        self.analysis = int(inputs["analisis"]) if inputs.get("analisis") else None
        for name, (text, width) in circuit.consts.items():
            self.values[name] = self.k(text, width)
        # why a value is NaN: the operation of no numeric result that gave
        # it, or None where it came from a NaN it read
        self.no_value = {}
        for name in circuit.order:
            d = circuit.defs[name]
            if not self.needed(name):
                continue
            Arith.invalid = None
            with mode(Arith.EXTENDED):
                v = d.fn(self)
            self.values[name] = to_float32(v) if d.keep == "f" else to_double(v)
            if v.is_nan():
                self.no_value[name] = Arith.invalid
            Arith.invalid = None

    def needed(self, name):
        f = self.circuit.by_code.get(name)
        if f is not None and f.analysis is not None:
            return self.analysis == f.analysis
        need = getattr(self.circuit, "analysis_of", {}).get(name)
        return need is None or self.analysis == need

    def k(self, text, width):
        return float32_of_text(text) if width == "f" else double_of_text(text)

    def sqrt(self, x):
        # the float widened to double, the root in double precision
        return sqrt_rounded(x, 53) if not x.is_nan() else x

    def __getattr__(self, name):
        try:
            return self.__dict__["values"][name]
        except KeyError:
            raise AttributeError(name)


def sqrt_exact(x):
    return sqrt_exact_enough(x)


# -- formula 12 ----------------------------------------------------------
F12 = Circuit(
    12,
    [("V", "V (V)"), ("R1", "R1 (ohms)"), ("R2", "R2 (ohms)"), ("R3", "R3 (ohms)")],
    {},
    [
        Def("VAB", lambda e: e.V * e.R2 / (e.R1 + e.R2)),
        Def("IT", lambda e: e.VAB / e.R2),
        Def("PR1", lambda e: (e.V - e.VAB) * (e.V - e.VAB) / e.R1),
        Def("PR2", lambda e: e.VAB * e.VAB / e.R2),
        Def("RP", lambda e: 1 / (1 / e.R2 + 1 / e.R3)),
        Def("VAB2", lambda e: e.V * e.RP / (e.R1 + e.RP)),
        Def("I1M", lambda e: e.V / (e.R1 + e.RP)),
        Def("I2M", lambda e: e.VAB2 / e.R2),
        Def("I3M", lambda e: e.VAB2 / e.R3),
        Def("PR1M", lambda e: (e.V - e.VAB2) * (e.V - e.VAB2) / e.R1),
        Def("PR2M", lambda e: e.VAB2 * e.VAB2 / e.R2),
        Def("PR3M", lambda e: e.VAB2 * e.VAB2 / e.R3),
    ],
    [
        Figure("VAB", "VAB", "V", "V", one("V")),
        Figure("IT", "IT", "A", "A", rescaled(("A", "mA", "uA"))),
        Figure("PR1", "PR1", "W", "W", rescaled(("W", "mW", "uW"))),
        Figure("PR2", "PR2", "W", "W", rescaled(("W", "mW", "uW"))),
        Figure("RP", "RP", "ohms", "ohms", one("ohms")),
        Figure("VAB2", "VAB2", "V", "V", rescaled(("V", "mV", "uV"))),
        Figure("I1M", "I1M", "A", "A", rescaled(("A", "mA", "uA"))),
        Figure("I2M", "I2M", "A", "A", rescaled(("A", "mA", "uA"))),
        Figure("I3M", "I3M", "A", "A", rescaled(("A", "mA", "uA"))),
        Figure("PR1M", "PR1M", "W", "W", rescaled(("W", "mW", "uW"))),
        Figure("PR2M", "PR2M", "W", "W", rescaled(("W", "mW", "uW"))),
        Figure("PR3M", "PR3M", "W", "W", rescaled(("W", "mW", "uW"))),
    ],
    routes={
        "IT": [("(V - VAB)/R1", lambda e: (e.V - e.VAB) / e.R1)],
        "PR1": [("IT² R1", lambda e: e.IT * e.IT * e.R1), ("V I", lambda e: (e.V - e.VAB) * e.IT)],
        "PR2": [("IT² R2", lambda e: e.IT * e.IT * e.R2), ("V I", lambda e: e.VAB * e.IT)],
        "I1M": [("(V - VAB2)/R1", lambda e: (e.V - e.VAB2) / e.R1),
                ("I2M + I3M", lambda e: e.I2M + e.I3M)],
        "PR1M": [("I² R", lambda e: e.I1M * e.I1M * e.R1), ("V I", lambda e: (e.V - e.VAB2) * e.I1M)],
        "PR2M": [("I² R", lambda e: e.I2M * e.I2M * e.R2), ("V I", lambda e: e.VAB2 * e.I2M)],
        "PR3M": [("I² R", lambda e: e.I3M * e.I3M * e.R3), ("V I", lambda e: e.VAB2 * e.I3M)],
    },
    slips={
        "VAB": [("R1 en vez de R2", lambda e: e.V * e.R1 / (e.R1 + e.R2))],
        "PR1": [("R2 en vez de R1", lambda e: (e.V - e.VAB) * (e.V - e.VAB) / e.R2)],
        "I2M": [("R3 en vez de R2", lambda e: e.VAB2 / e.R3)],
        "I3M": [("R2 en vez de R3", lambda e: e.VAB2 / e.R2)],
    },
)

# -- formula 9 -----------------------------------------------------------
F9 = Circuit(
    9,
    [("RA", "RA (ohms)"), ("RB", "RB (ohms)"), ("C", "C (F)")],
    {},
    [
        Def("TMON", lambda e: e.RA * e.k("1.1", "d") * e.C),
        Def("TH", lambda e: (e.RA + e.RB) * e.k("0.693", "d") * e.C),
        Def("TL", lambda e: e.RB * e.k("0.693", "d") * e.C),
        Def("TT", lambda e: e.TH + e.TL),
        Def("F", lambda e: e.k("1.44", "d") / ((2 * e.RB + e.RA) * e.C)),
        Def("DUTY", lambda e: e.RB / (2 * e.RB + e.RA),
            inverse=("Duty1", lambda v: v / 100)),
        Def("Duty1", lambda e: e.DUTY * e.k("100", "f"), keep="d"),
        Def("Duty2", lambda e: (1 - e.DUTY) * e.k("100", "f"), keep="d"),
    ],
    [
        Figure("TMON", "TMON", "s", "s", three(("s", "ms", "us"))),
        Figure("TH", "TH", "s", "s", three(("s", "ms", "us"))),
        Figure("TL", "TL", "s", "s", three(("s", "ms", "us"))),
        Figure("TT", "TT", "s", "s", three(("s", "ms", "us"))),
        Figure("F", "F", "Hz", "Hz", frequency),
        Figure("Duty Cicle segun hoja de datos", "Duty1", "porciento", "porciento", one("porciento")),
        Figure("Duty Cicle segun definicion general", "Duty2", "porciento", "porciento",
               one("porciento")),
    ],
    routes={
        "F": [("1/TT", lambda e: 1 / e.TT)],
        "Duty1": [("TL/TT", lambda e: e.TL / e.TT * 100)],
        "Duty2": [("TH/TT", lambda e: e.TH / e.TT * 100)],
    },
    slips={
        "TMON": [("0,693 en vez de 1,1", lambda e: e.RA * e.k("0.693", "d") * e.C)],
        "TH": [("1,1 en vez de 0,693", lambda e: (e.RA + e.RB) * e.k("1.1", "d") * e.C)],
        "TL": [("RA en vez de RB", lambda e: e.RA * e.k("0.693", "d") * e.C)],
        "Duty1": [("RA y RB cambiadas", lambda e: e.RA / (2 * e.RA + e.RB) * 100)],
    },
)


# -- formula 36 ----------------------------------------------------------
def _f36_defs():
    return [
        Def("IB", lambda e: (e.VBB - e.VEE - e.VBE) / ((1 + e.B) * e.RE + e.RB)),
        Def("IC", lambda e: e.B * e.IB),
        Def("IE", lambda e: e.IC + e.IB),
        Def("VCE", lambda e: -e.IE * e.RE - e.VEE + e.VCC - e.RC * e.IC),
        Def("PRB", lambda e: e.RB * e.IB * e.IB),
        Def("PRC", lambda e: e.RC * e.IC * e.IC),
        Def("PRE", lambda e: e.RE * e.IE * e.IE),
        Def("PT", lambda e: e.VCE * e.IC),
        Def("IES", lambda e: ((e.VBB - e.VBE - e.VEE) * e.RC + (e.VCC - e.VCES - e.VEE) * e.RB)
            / (e.RB * e.RC + e.RC * e.RE + e.RB * e.RE)),
        Def("ICS", lambda e: (e.VCC - e.VCES - e.VEE - e.IES * e.RE) / e.RC),
        Def("IBS", lambda e: e.IES - e.ICS),
        Def("PRCS", lambda e: e.RC * e.ICS * e.ICS),
        Def("gm", lambda e: e.IC / e.gm_divisor),
        Def("rpi", lambda e: e.B / e.gm),
        Def("ro", lambda e: 1 / (e.gm * e.ro_factor)),
        Def("ru", lambda e: e.B * e.ro),
        Def("rd", lambda e: 1 / e.gm),
        Def("AV_sin", lambda e: -e.gm * (1 / (1 / e.ro + 1 / e.RC + 1 / e.RL))),
        Def("Zin_sin", lambda e: e.rpi * e.RB / (e.rpi + e.RB)),
        Def("Zout_sin", lambda e: e.ro * e.RC / (e.ro + e.RC)),
        Def("AV_con", lambda e: -(e.RC * e.RL / e.RE) / (e.RC + e.RL)),
        Def("Zin_con", lambda e: (e.B * e.RE + e.rpi) * e.RB / (e.RB + e.rpi + e.B * e.RE)),
        Def("Zout_con", lambda e: e.RC + 0),
        Def("AV_base", lambda e: e.gm * e.RC * e.RL / (e.RC + e.RL)),
        Def("Zin_base", lambda e: 1 / (1 / e.rd + 1 / e.RE + 1 / e.rpi)),
        Def("Zout_base", lambda e: e.RC + 0),
    ]


def _f36_figures():
    a3, v3, w3 = three(("A", "mA", "uA")), three(("V", "mV", "uV")), three(("W", "mW", "uW"))
    ohm = one("ohms")
    figs = [Figure(n, n, "A", "A", a3) for n in ("IB", "IC", "IE")]
    figs += [Figure("VCE", "VCE", "V", "V", v3)]
    figs += [Figure(n, n, "W", "W", w3) for n in ("PRC", "PRE", "PRB", "PT")]
    figs += [Figure(n, n, "A", "A", a3, analysis=1) for n in ("IBS", "ICS", "IES")]
    figs += [Figure("PRCS", "PRCS", "W", "W", w3, analysis=1)]
    figs += [Figure("gm", "gm", "A/V", "A/V", one("A/V"), analysis=2),
             Figure("rpi", "rpi", "ohms", "ohms", ohm, analysis=2),
             Figure("ro", "ro", "ohms", "K", kilo, analysis=2),
             Figure("rd", "rd", "ohms", "ohms", ohm, analysis=2),
             Figure("ru", "ru", "ohms", "K", kilo, analysis=2)]
    for label, code in (("EMISOR COMUN SIN RE", "sin"), ("EMISOR COMUN CON RE", "con"),
                        ("BASE COMUN", "base")):
        figs += [Figure("AV " + label, "AV_" + code, "", "", one(""), analysis=2),
                 Figure("Zin " + label, "Zin_" + code, "ohms", "ohms", ohm, analysis=2),
                 Figure("Zout " + label, "Zout_" + code, "ohms", "ohms", ohm, analysis=2)]
    return figs


F36 = Circuit(
    36,
    [("VBB", "VBB (V)"), ("VEE", "VEE (V)"), ("VCC", "VCC (V)"), ("RB", "RB (ohms)"),
     ("RE", "RE (ohms)"), ("RC", "RC (ohms)"), ("B", "B"), ("analisis", "analisis"),
     ("VCES", "VCES (V)"), ("RL", "RL (ohms)")],
    {"VBE": ("0.7", "f"), "gm_divisor": ("0.025", "f"), "ro_factor": ("0.0001", "f")},
    _f36_defs(),
    _f36_figures(),
    routes={"IE": [("(B + 1) IB", lambda e: (e.B + 1) * e.IB)]},
    slips={
        "IB": [("sin (1 + B) en RE", lambda e: (e.VBB - e.VEE - e.VBE) / (e.RE + e.RB)),
               ("VBE 0,6 en vez de 0,7",
                lambda e: (e.VBB - e.VEE - e.k("0.6", "f")) / ((1 + e.B) * e.RE + e.RB))],
        "IE": [("IE igual a IC", lambda e: e.IC + 0)],
        "VCE": [("IC en vez de IE en RE", lambda e: -e.IC * e.RE - e.VEE + e.VCC - e.RC * e.IC)],
    },
)
F36.analysis_of = {n: 1 for n in ("IES", "ICS", "IBS", "PRCS")}
F36.analysis_of.update({d.name: 2 for d in _f36_defs()[12:]})


# -- formula 49 ----------------------------------------------------------
def _f49_defs():
    c07 = lambda e: e.k("0.7", "d")
    return [
        Def("AVnec", lambda e: -e.Vo / e.Vi),
        Def("VB1", lambda e: e.VCC * e.R2 / (e.R1 + e.R2)),
        Def("RB1", lambda e: 1 / (1 / e.R1 + 1 / e.R2)),
        Def("IB1", lambda e: (e.VB1 - c07(e)) / ((1 + e.B1) * e.RE1 + e.RB1)),
        Def("IC1", lambda e: e.B1 * e.IB1),
        Def("IE1", lambda e: e.IC1 + e.IB1),
        Def("VCE1", lambda e: e.VCC - e.IC1 * e.RC1 - e.IE1 * e.RE1),
        Def("gm1", lambda e: e.IC1 / e.k("0.025", "d")),
        Def("rd1", lambda e: 1 / e.gm1),
        Def("ro1", lambda e: 1 / (e.gm1 * e.k("0.0001", "d"))),
        Def("rpi1", lambda e: e.B1 / e.gm1),
        Def("Zi1", lambda e: 1 / (1 / e.rd1 + 1 / e.rpi1 + 1 / e.RE1)),
        Def("VB2", lambda e: (e.VCC + e.VEE) * e.R4 / (e.R3 + e.R4) - e.VEE),
        Def("RB2", lambda e: 1 / (1 / e.R3 + 1 / e.R4)),
        Def("IB2", lambda e: (e.VB2 + e.VEE - c07(e)) / ((1 + e.B2) * e.RE2 + e.RB2)),
        Def("IC2", lambda e: e.B2 * e.IB2),
        Def("IE2", lambda e: e.IC2 + e.IB2),
        Def("VCE2", lambda e: e.VCC + e.VEE - e.IC2 * e.RC2 - e.IE2 * e.RE2),
        Def("gm2", lambda e: e.IC2 / e.k("0.025", "d")),
        Def("ro2", lambda e: 1 / (e.gm2 * e.k("0.0001", "d"))),
        Def("rpi2", lambda e: e.B2 / e.gm2),
        Def("Zb2", lambda e: e.D * e.B2 * e.RE2 + e.rpi2),
        Def("Zi2", lambda e: 1 / (1 / e.Zb2 + 1 / e.RB2)),
        Def("Zo2", lambda e: 1 / ((1 / e.ro2) * (1 - e.D) + 1 / e.RC2)),
        Def("AV1", lambda e: e.gm1 * (1 / (1 / e.RC1 + 1 / e.Zi2))),
        Def("Zc2", lambda e: 1 / (1 / e.ro2 + 1 / e.RC2 + 1 / e.RL)),
        Def("RCL2", lambda e: 1 / (1 / e.RC2 + 1 / e.RL)),
        Def("AV2", lambda e: -(1 - e.D) * e.gm2 * e.Zc2 - e.D * e.RCL2 / e.RE2),
        Def("AVT", lambda e: e.AV1 * e.AV2),
    ]


def _f49_figures():
    a3, v3, ohm = three(("A", "mA", "uA")), three(("V", "mV", "uV")), one("ohms")
    figs = [Figure("AVnec", "AVnec", "", "", one("")), Figure("VB1", "VB1", "V", "V", one("V")),
            Figure("RB1", "RB1", "ohms", "K", kilo)]
    figs += [Figure(n, n, "A", "A", a3) for n in ("IB1", "IC1", "IE1")]
    figs += [Figure("VCE1", "VCE1", "V", "V", v3), Figure("gm1", "gm1", "A/V", "A/V", one("A/V")),
             Figure("rpi1", "rpi1", "ohms", "ohms", ohm), Figure("ro1", "ro1", "ohms", "K", kilo),
             Figure("rd1", "rd1", "ohms", "ohms", ohm), Figure("Zi1", "Zi1", "ohms", "ohms", ohm),
             Figure("VB2", "VB2", "V", "V", one("V")), Figure("RB2", "RB2", "ohms", "K", kilo)]
    figs += [Figure(n, n, "A", "A", a3) for n in ("IB2", "IC2", "IE2")]
    figs += [Figure("VCE2", "VCE2", "V", "V", v3), Figure("gm2", "gm2", "A/V", "A/V", one("A/V")),
             Figure("rpi2", "rpi2", "ohms", "ohms", ohm), Figure("ro2", "ro2", "ohms", "K", kilo),
             Figure("Zi2", "Zi2", "ohms", "ohms", ohm), Figure("Zo2", "Zo2", "ohms", "", one(""))]
    figs += [Figure(n, n, "", "", one("")) for n in ("AV1", "AV2", "AVT")]
    return figs


F49 = Circuit(
    49,
    [("Vo", "Vo (V)"), ("Vi", "Vi (V)"), ("VCC", "VCC (V)"), ("VEE", "VEE (V)"),
     ("R1", "R1 (ohms)"), ("R2", "R2 (ohms)"), ("RE1", "RE1 (ohms)"), ("RC1", "RC1 (ohms)"),
     ("B1", "B1"), ("R3", "R3 (ohms)"), ("R4", "R4 (ohms)"), ("RC2", "RC2 (ohms)"),
     ("RE2", "RE2 (ohms)"), ("D", "D"), ("B2", "B2"), ("RL", "RL (ohms)")],
    {},
    _f49_defs(),
    _f49_figures(),
    routes={"IE1": [("(B1 + 1) IB1", lambda e: (e.B1 + 1) * e.IB1)],
            "IE2": [("(B2 + 1) IB2", lambda e: (e.B2 + 1) * e.IB2)]},
    slips={
        "IB1": [("sin (1 + B1) en RE1", lambda e: (e.VB1 - e.k("0.7", "d")) / (e.RE1 + e.RB1)),
                ("VBE 0,6 en vez de 0,7",
                 lambda e: (e.VB1 - e.k("0.6", "d")) / ((1 + e.B1) * e.RE1 + e.RB1))],
        "IE1": [("IE1 igual a IC1", lambda e: e.IC1 + 0)],
        "VCE1": [("IC1 en vez de IE1 en RE1", lambda e: e.VCC - e.IC1 * e.RC1 - e.IC1 * e.RE1)],
        "IB2": [("sin (1 + B2) en RE2",
                 lambda e: (e.VB2 + e.VEE - e.k("0.7", "d")) / (e.RE2 + e.RB2)),
                ("VBE 0,6 en vez de 0,7",
                 lambda e: (e.VB2 + e.VEE - e.k("0.6", "d")) / ((1 + e.B2) * e.RE2 + e.RB2))],
        "IE2": [("IE2 igual a IC2", lambda e: e.IC2 + 0)],
        "VCE2": [("IC2 en vez de IE2 en RE2",
                  lambda e: e.VCC + e.VEE - e.IC2 * e.RC2 - e.IC2 * e.RE2)],
    },
)

# -- formula 71 ----------------------------------------------------------
F71 = Circuit(
    71,
    [("RE", "RE (ohms)"), ("RB2", "RB2 (ohms)"), ("V", "V (V)"), ("RB1", "RB1 (ohms)"),
     ("RAJ", "RAJ (ohms)"), ("B1", "B1"), ("B2", "B2"), ("VLED", "VLED (V)"), ("RC2", "RC2 (ohms)")],
    {"VBE": ("0.7", "f"), "VCE2": ("0.1", "f")},
    [
        Def("RTH", lambda e: e.RE * e.RB2 / (e.RE + e.RB2)),
        Def("VTH", lambda e: e.VBE * e.RE / (e.RE + e.RB2)),
        Def("IB1", lambda e: (e.V - e.VBE - e.VTH) / (e.RB1 + e.RAJ + (e.B1 + 1) * e.RTH)),
        Def("IC1", lambda e: e.B1 * e.IB1),
        Def("IE1", lambda e: (e.B1 + 1) * e.IB1),
        Def("VE1", lambda e: e.IE1 * e.RTH + e.VTH),
        Def("IB2", lambda e: (e.VE1 - e.VBE) / e.RB2),
        Def("IC2", lambda e: e.B2 * e.IB2),
        Def("IC2MAX", lambda e: (e.V - e.VLED - e.VCE2) / e.RC2),
        Def("PRB1", lambda e: e.RB1 * e.IB1 * e.IB1),
        Def("PRAJ", lambda e: e.RAJ * e.IB1 * e.IB1),
        Def("PRE", lambda e: e.VE1 * e.VE1 / e.RE),
        Def("PRB2", lambda e: e.RB2 * e.IB2 * e.IB2),
        Def("PRC2", lambda e: e.RC2 * e.IC2MAX * e.IC2MAX),
        Def("PTBJ1", lambda e: (e.V - e.VE1) * e.IC1),
        Def("VELA", lambda e: (e.V - e.VBE - e.VTH) / (e.RB1 + e.RAJ + e.RTH) * e.RTH + e.VTH),
        Def("VCE1", lambda e: e.V - e.VE1, keep="d"),
    ],
    [
        Figure("IB1", "IB1", "A", "A", two(("A", "mA"))),
        Figure("IC1", "IC1", "A", "A", two(("A", "mA"))),
        Figure("VCE1", "VCE1", "V", "V", one("V")),
        Figure("IE1", "IE1", "A", "A", two(("A", "mA"))),
        Figure("VE1", "VE1", "V", "V", two(("V", "mV"))),
        Figure("IB2", "IB2", "A", "A", two(("A", "mA"))),
        Figure("IC2", "IC2", "A", "A", two(("A", "mA"))),
        Figure("IC2MAX", "IC2MAX", "A", "A", two(("A", "mA"))),
        Figure("PRB1", "PRB1", "W", "W", two(("W", "mW"))),
        Figure("PRAJ", "PRAJ", "W", "W", two(("W", "mW"))),
        Figure("PRE", "PRE", "W", "W", two(("W", "mW"))),
        Figure("PRB2", "PRB2", "W", "W", two(("W", "mW"))),
        Figure("PRC2", "PRC2", "W", "W", two(("W", "mW"))),
        Figure("PTBJ1", "PTBJ1", "W", "W", two(("W", "mW"))),
        Figure("VELA", "VELA", "V", "V", one("V")),
    ],
    routes={"IE1": [("IC1 + IB1", lambda e: e.IC1 + e.IB1)]},
    slips={
        "IB1": [("sin (B1 + 1) en RTH", lambda e: (e.V - e.VBE - e.VTH) / (e.RB1 + e.RAJ + e.RTH)),
                ("VBE 0,6 en vez de 0,7", lambda e: (e.V - e.k("0.6", "f") - e.VTH)
                 / (e.RB1 + e.RAJ + (e.B1 + 1) * e.RTH))],
        "IE1": [("IE1 igual a IC1", lambda e: e.IC1 + 0)],
        "IB2": [("VBE 0,6 en vez de 0,7", lambda e: (e.VE1 - e.k("0.6", "f")) / e.RB2),
                ("sin restar VBE", lambda e: e.VE1 / e.RB2)],
    },
    shown_when={"VELA": lambda p: p.VELA.q() < p.VBE.q() if not p.VELA.is_nan() else False},
)

# -- formula 108 ---------------------------------------------------------
F108 = Circuit(
    108,
    [("TJmax", "TJmax (C)"), ("TA", "TA (C)"), ("RJA", "RJA (C/W)"), ("K", "K"), ("P", "P (W)"),
     ("RJC", "RJC (C/W)"), ("RCD", "RCD (C/W)")],
    {},
    [
        Def("TJ", lambda e: e.TJmax * e.K),
        Def("PMAX", lambda e: (e.TJmax - e.TA) / e.RJA),
        Def("RDA", lambda e: (e.TJ - e.TA) / e.P - (e.RJC + e.RCD)),
        Def("AREA", lambda e: 1 / (e.RDA * e.k("0.0025", "d"))),
        Def("LADO", lambda e: e.sqrt(e.AREA)),
        Def("TC", lambda e: (e.RDA + e.RCD) * e.P),
    ],
    [
        Figure("PMAX", "PMAX", "W", "W", one("W", 3)),
        Figure("TJ deseada", "TJ", "C", "C", one("C", 2)),
        Figure("RDA", "RDA", "C/W", "W", one("W", 2)),
        Figure("Rectangular", "AREA", "cm2", "cm2", one("cm2", 3)),
        Figure("Lado Aleta cuadrada", "LADO", "cm", "cm", one("cm", 3)),
        Figure("Temp Carcaza", "TC", "C", "C", one("C", 2)),
    ],
)

CIRCUITS = {c.number: c for c in (F9, F12, F36, F49, F71, F108)}
