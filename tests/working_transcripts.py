#!/usr/bin/env python3
"""Writes the expected bytes of the -d transcripts (tests/transcripts/desarrollo_*)
from the formulas' definitions, without the program: each figure's definition
written out here, evaluated exactly with rationals and stored as the nearest
single-precision value, each working's three lines made by the rules of the
working (names, the shortest decimal of each value, the screen's text), and
inserted into the transcript without -d of the same input, before each prompt
that follows a screen of figures.

  python3 tests/working_transcripts.py          # writes them
  python3 tests/working_transcripts.py --check  # fails if one differs
"""
import math
import re
import sys
from decimal import Decimal
from fractions import Fraction
from pathlib import Path

HERE = Path(__file__).resolve().parent / "transcripts"
HEADING = "\n\nDesarrollo\n"
INF = float("inf")


# --- numbers: exact rationals, single and double precision --------------------

def to_float32(x):
    """The single-precision value nearest x (ties to even), as a Fraction."""
    if isinstance(x, float):
        return x
    if x == 0:
        return Fraction(0)
    sign = -1 if x < 0 else 1
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    while Fraction(2) ** e > a:
        e -= 1
    while Fraction(2) ** (e + 1) <= a:
        e += 1
    assert e >= -126, "no subnormals in these transcripts"
    if e > 127:
        return sign * INF
    scaled = a / Fraction(2) ** (e - 23)
    m = math.floor(scaled)
    rest = scaled - m
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and m % 2 == 1):
        m += 1
    value = Fraction(m) * Fraction(2) ** (e - 23)
    if value >= Fraction(2) ** 128:
        return sign * INF
    return sign * value


class N:
    """A value in a formula: exact while finite, IEEE once infinite."""

    def __init__(self, v):
        self.v = v

    @staticmethod
    def of(x):
        return x if isinstance(x, N) else N(Fraction(x))

    def _op(self, other, op):
        a, b = self.v, N.of(other).v
        if isinstance(a, float) or isinstance(b, float) or (op == "/" and b == 0):
            fa, fb = float(a), float(b)
            if op == "/":
                return N(math.copysign(INF, fa) if fb == 0 and fa != 0 else fa / fb)
            return N({"+": fa + fb, "-": fa - fb, "*": fa * fb}[op])
        return N({"+": a + b, "-": a - b, "*": a * b, "/": a / b if op == "/" else None}[op])

    def __add__(self, o): return self._op(o, "+")
    def __radd__(self, o): return N.of(o)._op(self, "+")
    def __sub__(self, o): return self._op(o, "-")
    def __rsub__(self, o): return N.of(o)._op(self, "-")
    def __mul__(self, o): return self._op(o, "*")
    def __rmul__(self, o): return N.of(o)._op(self, "*")
    def __truediv__(self, o): return self._op(o, "/")
    def __rtruediv__(self, o): return N.of(o)._op(self, "/")
    def __neg__(self): return N(-self.v)
    def __lt__(self, o): return float(self.v) < float(N.of(o).v) if isinstance(self.v, float) else self.v < N.of(o).v
    def __gt__(self, o): return float(self.v) > float(N.of(o).v) if isinstance(self.v, float) else self.v > N.of(o).v


def sqrt_in_double(x):
    return N(Fraction(math.sqrt(float(x.v))) if not isinstance(x.v, float) else math.sqrt(x.v))


def plain(d):
    """Plain notation; these transcripts need no exponent (more than six
    zeros after the point, or after the digits)."""
    text = format(d, "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    digits = text.lstrip("-")
    assert not re.match(r"0\.0{7}", digits) and not re.search(r"[1-9]0{7,}$", digits), text
    return text


def shortest(v, single=True):
    """The shortest decimal that reads back to v at its width, plainly."""
    if isinstance(v, float):
        return "Inf" if v > 0 else "-Inf"
    if v == 0:
        return "0"
    if not single:
        return plain(Decimal(repr(float(v))))
    for digits in range(1, 10):
        candidate = round_significant(v, digits)
        if to_float32(Fraction(candidate)) == v:
            return plain(candidate)
    raise AssertionError(v)


def round_significant(v, digits):
    a = abs(v)
    e = len(str(a.numerator // a.denominator)) - 1 if a >= 1 else -1
    while Fraction(10) ** e > a:
        e -= 1
    while Fraction(10) ** (e + 1) <= a:
        e += 1
    scale = Fraction(10) ** (e - digits + 1)
    q = a / scale
    m = math.floor(q)
    if q - m > Fraction(1, 2) or (q - m == Fraction(1, 2) and m % 2 == 1):
        m += 1
    value = Decimal(m) * (Decimal(10) ** (e - digits + 1))
    return -value if v < 0 else value


def screen_text(value, decimals, unit):
    """A figure as the screen prints it: "%f" of its double, then its unit."""
    if isinstance(value, float):
        text = "Inf" if value > 0 else "-Inf"
    else:
        text = "%.*f" % (decimals, float(value))
    return text + (" " + unit if unit else "")


# --- a pass: its named values, and the text of each working ------------------

class Pass:
    def __init__(self):
        self.values = {}   # name -> (value, single precision?)
        self.pending = []  # this screen's workings

    def input(self, name, typed):
        self.values[name] = (to_float32(Fraction(Decimal(typed))), True)

    def constant(self, name, value, single):
        self.values[name] = (value, single)

    def figure(self, name, definition):
        value = eval_definition(definition, self)
        self.values[name] = (to_float32(value.v), True)
        self.definitions[name] = definition
        return self.values[name][0]

    definitions = None

    def value_of(self, name):
        return self.values[name][0]

    def substituted(self, text):
        def put(match):
            word = match.group(0)
            if word == "sqrt":
                return word
            if word in self.values:
                value, single = self.values[word]
                t = shortest(value, single)
                return "(" + t + ")" if t.startswith("-") else t
            return literal_text(word)
        return re.sub(r"[A-Za-z_][A-Za-z0-9_]*|[0-9.]+", put, text)

    def working(self, subject, name, decimals, unit, scale=None):
        """The working of figure `name`, shown as `subject`; `scale` is the
        step the screen scales it by ("/ 1000", "* 100")."""
        lines = []
        if name in self.definitions:
            definition = self.definitions[name]
            lines.append(definition)
            if re.search(r"[A-Za-z]", definition.replace("sqrt", "")):
                lines.append(self.substituted(definition))
        value = self.value_of(name)
        shown = value
        if scale is not None:
            op, factor = scale.split()
            shown = value * Fraction(factor) if op == "*" else value / Fraction(factor)
            lines.append(shortest(value) + " " + scale)
        lines.append(screen_text(shown if isinstance(shown, float) else Fraction(float(shown)), decimals, unit))
        word = re.sub(r"[^A-Za-z0-9_]", "_", subject)
        out = "  " + word + " = " + lines[0] + "\n"
        for line in lines[1:]:
            out += "  " + " " * len(word) + " = " + line + "\n"
        self.pending.append(out)

    def expression(self, subject, definition, decimals, unit):
        """A value formed for printing and shown as a figure of its own."""
        value = eval_definition(definition, self)
        word = re.sub(r"[^A-Za-z0-9_]", "_", subject)
        shown = value.v if isinstance(value.v, float) else Fraction(float(value.v))
        lines = [definition, self.substituted(definition), screen_text(shown, decimals, unit)]
        out = "  " + word + " = " + lines[0] + "\n"
        for line in lines[1:]:
            out += "  " + " " * len(word) + " = " + line + "\n"
        self.pending.append(out)

    def scaled_input(self, subject, name, scale, decimals, unit):
        """A typed value the screen shows scaled: the step, and its text."""
        op, factor = scale.split()
        value = self.value_of(name)
        shown = value * Fraction(factor) if op == "*" else value / Fraction(factor)
        word = re.sub(r"[^A-Za-z0-9_]", "_", subject)
        self.pending.append("  %s = %s %s\n  %s = %s\n" % (word, shortest(value), scale, " " * len(word),
                                                        screen_text(Fraction(float(shown)), decimals, unit)))

    def verdict(self, comparison, left_width_double=False):
        left, op, right = comparison.split()
        lv, rv = eval_definition(left, self), eval_definition(right, self)
        holds = lv < rv if op == "<" else lv > rv
        self.pending.append("  %s: %s, %s\n" % (comparison, self.substituted(comparison),
                                                 "verdadero" if holds else "falso"))
        return holds

    def block(self):
        text = HEADING + "".join(self.pending) if self.pending else ""
        self.pending = []
        return text


# Literals a definition writes, at the width the program writes them.
LITERALS = {}


def literal_text(word):
    value, single = LITERALS.get(word, (Fraction(Decimal(word)), False))
    return shortest(value, single) if value.denominator != 1 else str(value)


def eval_definition(definition, p):
    env = {name: N(v) for name, (v, _) in p.values.items()}
    env["sqrt"] = sqrt_in_double

    def literal(match):
        word = match.group(0)
        value = LITERALS.get(word, (Fraction(Decimal(word)), False))[0]
        return "N(Fraction(%d, %d))" % (value.numerator, value.denominator)

    code = re.sub(r"(?<![A-Za-z_0-9])[0-9][0-9.]*", literal, definition)
    env["N"], env["Fraction"] = N, Fraction
    return N.of(eval(code, {"__builtins__": {}}, env))


def new_pass():
    p = Pass()
    p.definitions = {}
    return p


F32_07 = to_float32(Fraction(Decimal("0.7")))


# --- the formulas: each figure's definition, in the order of its screens ------

def formula9(v):
    p = new_pass()
    for name, typed in zip(["RA", "RB", "C"], v):
        p.input(name, typed)
    p.figure("TMON", "RA * 1.1 * C")
    p.figure("TH", "(RA + RB) * 0.693 * C")
    p.figure("TL", "RB * 0.693 * C")
    p.figure("TT", "TH + TL")
    p.figure("F", "1.44 / ((2 * RB + RA) * C)")
    p.figure("DUTY", "RB / (2 * RB + RA)")
    for name in ["TMON", "TH", "TL", "TT"]:
        p.working(name, name, 6, "s")
    p.working("F", "F", 6, "Hz")
    p.working("Duty Cicle segun hoja de datos", "DUTY", 6, "porciento", "* 100")
    LITERALS["100"] = (Fraction(100), True)
    p.expression("Duty Cicle segun definicion general", "(1 - DUTY) * 100", 6, "porciento")
    return [p.block()]


def formula12(v):
    p = new_pass()
    for name, typed in zip(["V", "R1", "R2", "R3"], v):
        p.input(name, typed)
    defs = [("VAB", "V * R2 / (R1 + R2)", "V"), ("IT", "VAB / R2", "A"),
            ("PR1", "(V - VAB) * (V - VAB) / R1", "W"), ("PR2", "VAB * VAB / R2", "W"),
            ("RP", "1 / (1 / R2 + 1 / R3)", "ohms"), ("VAB2", "V * RP / (R1 + RP)", "V"),
            ("I1M", "V / (R1 + RP)", "A"), ("I2M", "VAB2 / R2", "A"), ("I3M", "VAB2 / R3", "A"),
            ("PR1M", "(V - VAB2) * (V - VAB2) / R1", "W"), ("PR2M", "VAB2 * VAB2 / R2", "W"),
            ("PR3M", "VAB2 * VAB2 / R3", "W")]
    for name, definition, _ in defs:
        p.figure(name, definition)
    for name, _, unit in defs:
        p.working(name, name, 6, unit)
    return [p.block()]


def formula36(v):
    """The bias screen, then the analysis the answer names; its inputs after
    the circuit: the answer and the analysis's value."""
    p = new_pass()
    for name, typed in zip(["VBB", "VEE", "VCC", "RB", "RE", "RC", "B"], v):
        p.input(name, typed)
    answer, later = int(v[7]), v[8]
    p.constant("VBE", F32_07, True)
    bias = [("IB", "(VBB - VEE - VBE) / ((1 + B) * RE + RB)", "A"), ("IC", "B * IB", "A"),
            ("IE", "IC + IB", "A"), ("VCE", "-IE * RE - VEE + VCC - RC * IC", "V"),
            ("PRB", "RB * IB * IB", "W"), ("PRC", "RC * IC * IC", "W"), ("PRE", "RE * IE * IE", "W"),
            ("PT", "VCE * IC", "W")]
    for name, definition, _ in bias:
        p.figure(name, definition)
    units = dict((n, u) for n, _, u in bias)
    for name in ["IB", "IC", "IE", "VCE"]:
        p.working(name, name, 6, units[name])
    LITERALS["0.7"] = (Fraction(0.7), False)
    p.verdict("VCE < 0.7")
    del LITERALS["0.7"]
    for name in ["PRC", "PRE", "PRB", "PT"]:
        p.working(name, name, 6, units[name])
    blocks = [p.block()]
    LITERALS["1000"] = (Fraction(1000), True)
    if answer == 1:
        p.input("VCES", later)
        p.figure("IES", "((VBB - VBE - VEE) * RC + (VCC - VCES - VEE) * RB) / (RB * RC + RC * RE + RB * RE)")
        p.figure("ICS", "(VCC - VCES - VEE - IES * RE) / RC")
        p.figure("IBS", "IES - ICS")
        p.figure("PRCS", "RC * ICS * ICS")
        p.scaled_input("RB", "RB", "/ 1000", 6, "K")
        for name, unit in [("IBS", "A"), ("ICS", "A"), ("IES", "A"), ("PRCS", "W")]:
            p.working(name, name, 6, unit)
        blocks.append(p.block())
    if answer == 2:
        LITERALS["0.025"] = (to_float32(Fraction(Decimal("0.025"))), True)
        LITERALS["0.0001"] = (to_float32(Fraction(Decimal("0.0001"))), True)
        p.figure("gm", "IC / 0.025")
        p.figure("rpi", "B / gm")
        p.figure("ro", "1 / (gm * 0.0001)")
        p.figure("ru", "B * ro")
        p.figure("rd", "1 / gm")
        p.scaled_input("RB", "RB", "/ 1000", 6, "K")
        p.working("IC", "IC", 6, "mA", "* 1000")
        p.working("VCE", "VCE", 6, "V")
        p.working("gm", "gm", 6, "A/V")
        p.working("rpi", "rpi", 6, "ohms")
        p.working("ro", "ro", 6, "K", "/ 1000")
        p.working("rd", "rd", 6, "ohms")
        p.working("ru", "ru", 6, "K", "/ 1000")
        blocks.append(p.block())
        p.input("RL", later)
        configurations = [
            ("AV_sin_RE", "AV EMISOR COMUN SIN RE", "-gm * (1 / (1 / ro + 1 / RC + 1 / RL))", ""),
            ("Zin_sin_RE", "Zin EMISOR COMUN SIN RE", "rpi * RB / (rpi + RB)", "ohms"),
            ("Zout_sin_RE", "Zout EMISOR COMUN SIN RE", "ro * RC / (ro + RC)", "ohms"),
            ("AV_con_RE", "AV EMISOR COMUN CON RE", "-(RC * RL / RE) / (RC + RL)", ""),
            ("Zin_con_RE", "Zin EMISOR COMUN CON RE", "(B * RE + rpi) * RB / (RB + rpi + B * RE)", "ohms"),
            ("Zout_con_RE", "Zout EMISOR COMUN CON RE", "RC", "ohms"),
            ("AV_base_comun", "AV BASE COMUN", "gm * RC * RL / (RC + RL)", ""),
            ("Zin_base_comun", "Zin BASE COMUN", "1 / (1 / rd + 1 / RE + 1 / rpi)", "ohms"),
            ("Zout_base_comun", "Zout BASE COMUN", "RC", "ohms"),
        ]
        for name, _, definition, _ in configurations:
            p.figure(name, definition)
        for name, label, _, unit in configurations:
            p.working(label, name, 6, unit)
        blocks.append(p.block())
        del LITERALS["0.025"], LITERALS["0.0001"]
    del LITERALS["1000"]
    return blocks


def formula49(v):
    p = new_pass()
    names = ["Vo", "Vi", "VCC", "VEE", "R1", "R2", "RE1", "RC1", "B1", "R3", "R4", "RC2", "RE2", "D", "B2", "RL"]
    for name, typed in zip(names, v):
        p.input(name, typed)
    p.constant("VBE", Fraction(0.7), False)
    LITERALS["0.025"] = (Fraction(0.025), False)
    LITERALS["0.0001"] = (Fraction(0.0001), False)
    defs = [("AVnec", "-Vo / Vi"),
            ("VB1", "VCC * R2 / (R1 + R2)"), ("RB1", "1 / (1 / R1 + 1 / R2)"),
            ("IB1", "(VB1 - VBE) / ((1 + B1) * RE1 + RB1)"), ("IC1", "B1 * IB1"), ("IE1", "IC1 + IB1"),
            ("VCE1", "VCC - IC1 * RC1 - IE1 * RE1"),
            ("gm1", "IC1 / 0.025"), ("rd1", "1 / gm1"), ("ro1", "1 / (gm1 * 0.0001)"), ("rpi1", "B1 / gm1"),
            ("Zi1", "1 / (1 / rd1 + 1 / rpi1 + 1 / RE1)"),
            ("VB2", "(VCC + VEE) * R4 / (R3 + R4) - VEE"), ("RB2", "1 / (1 / R3 + 1 / R4)"),
            ("IB2", "(VB2 + VEE - VBE) / ((1 + B2) * RE2 + RB2)"), ("IC2", "B2 * IB2"), ("IE2", "IC2 + IB2"),
            ("VCE2", "VCC + VEE - IC2 * RC2 - IE2 * RE2"),
            ("gm2", "IC2 / 0.025"), ("ro2", "1 / (gm2 * 0.0001)"), ("rpi2", "B2 / gm2"),
            ("Zb2", "D * B2 * RE2 + rpi2"), ("Zi2", "1 / (1 / Zb2 + 1 / RB2)"),
            ("Zo2", "1 / (1 / ro2 * (1 - D) + 1 / RC2)"),
            ("AV1", "gm1 * (1 / (1 / RC1 + 1 / Zi2))"), ("Zc2", "1 / (1 / ro2 + 1 / RC2 + 1 / RL)"),
            ("RCL2", "1 / (1 / RC2 + 1 / RL)")]
    for name, definition in defs:
        p.figure(name, definition)
    if p.value_of("D") == 0:
        p.figure("AV2", "-(1 - D) * gm2 * Zc2")
    else:
        p.figure("AV2", "-(1 - D) * gm2 * Zc2 - D * RCL2 / RE2")
    p.figure("AVT", "AV1 * AV2")
    p.working("AVnec", "AVnec", 6, "")
    for stage in "12":
        p.working("VB" + stage, "VB" + stage, 6, "V")
        p.working("RB" + stage, "RB" + stage, 6, "K", "/ 1000")
        for name, unit in [("IB", "A"), ("IC", "A"), ("IE", "A"), ("VCE", "V")]:
            p.working(name + stage, name + stage, 6, unit)
        p.verdict("VCE%s < VBE" % stage)
        p.working("gm" + stage, "gm" + stage, 6, "A/V")
        if stage == "1":
            p.working("rpi1", "rpi1", 6, "ohms")
            p.working("ro1", "ro1", 6, "K", "/ 1000")
            p.working("rd1", "rd1", 6, "ohms")
            p.working("Zi1", "Zi1", 6, "ohms")
        else:
            p.working("rpi2", "rpi2", 6, "ohms")
            p.working("ro2", "ro2", 6, "K", "/ 1000")
            p.working("Zi2", "Zi2", 6, "ohms")
            p.working("Zo2", "Zo2", 6, "")
    for name in ["AV1", "AV2", "AVT"]:
        p.working(name, name, 6, "")
    del LITERALS["0.025"], LITERALS["0.0001"]
    return [p.block()]


def formula71(v):
    p = new_pass()
    for name, typed in zip(["RE", "RB2", "V", "RB1", "RAJ", "B1", "B2", "VLED", "RC2"], v):
        p.input(name, typed)
    p.constant("VBE", F32_07, True)
    p.constant("VCE2", to_float32(Fraction(Decimal("0.1"))), True)
    defs = [("RTH", "RE * RB2 / (RE + RB2)"), ("VTH", "VBE * RE / (RE + RB2)"),
            ("IB1", "(V - VBE - VTH) / (RB1 + RAJ + (B1 + 1) * RTH)"), ("IC1", "B1 * IB1"),
            ("IE1", "(B1 + 1) * IB1"), ("VE1", "IE1 * RTH + VTH"), ("IB2", "(VE1 - VBE) / RB2"),
            ("IC2", "B2 * IB2"), ("IC2MAX", "(V - VLED - VCE2) / RC2"), ("PRB1", "RB1 * IB1 * IB1"),
            ("PRAJ", "RAJ * IB1 * IB1"), ("PRE", "VE1 * VE1 / RE"), ("PRB2", "RB2 * IB2 * IB2"),
            ("PRC2", "RC2 * IC2MAX * IC2MAX"), ("PTBJ1", "(V - VE1) * IC1"),
            ("VELA", "(V - VBE - VTH) / (RB1 + RAJ + RTH) * RTH + VTH")]
    for name, definition in defs:
        p.figure(name, definition)
    p.working("IB1", "IB1", 6, "A")
    p.working("IC1", "IC1", 6, "A")
    p.expression("VCE1", "V - VE1", 6, "V")
    for name in ["IE1", "VE1", "IB2", "IC2", "IC2MAX"]:
        p.working(name, name, 6, "V" if name == "VE1" else "A")
    p.verdict("IC2 > IC2MAX")
    for name in ["PRB1", "PRAJ", "PRE", "PRB2", "PRC2", "PTBJ1"]:
        p.working(name, name, 6, "W")
    if p.value_of("VELA") < F32_07:
        p.working("VELA", "VELA", 6, "V")
    p.verdict("VELA < VBE")
    return [p.block()]


def formula108(v):
    p = new_pass()
    for name, typed in zip(["TJmax", "TA", "RJA", "K", "P", "RJC", "RCD"], v):
        p.input(name, typed)
    LITERALS["0.0025"] = (Fraction(0.0025), False)
    defs = [("TJ", "TJmax * K"), ("PMAX", "(TJmax - TA) / RJA"), ("RDA", "(TJ - TA) / P - (RJC + RCD)"),
            ("AREA", "1 / (RDA * 0.0025)"), ("LADO", "sqrt(AREA)"), ("TC", "(RDA + RCD) * P")]
    for name, definition in defs:
        p.figure(name, definition)
    p.working("PMAX", "PMAX", 3, "W")
    p.working("TJ deseada", "TJ", 2, "C")
    p.working("RDA", "RDA", 2, "W")
    p.working("Rectangular", "AREA", 3, "cm2")
    p.working("Lado Aleta cuadrada", "LADO", 3, "cm")
    p.working("Temp Carcaza", "TC", 2, "C")
    del LITERALS["0.0025"]
    return [p.block()]


# Each formula: its function and how many values a pass types. The
# workings of a screen come before the prompt that follows it: the repeat
# question and the separator line above it, the sub-menu, the heading of
# the load's prompt.
FORMULAS = {
    "9": (formula9, 3),
    "12": (formula12, 4),
    "49": (formula49, 16),
    "71": (formula71, 9),
    "108": (formula108, 7),
}
REPEAT = ("\n 1)Repetir formula", True)
ANALYSIS = ("\n 1)Analizar saturacion", False)
LOAD = ("\nGanancias e impedancias", True)

TRANSCRIPTS = {
    "desarrollo_f9": "f9_worked_examples",
    "desarrollo_f12": "f12_divider_example",
    "desarrollo_f36_saturation": "f36_worked_example_saturation",
    "desarrollo_f36_small_signal": "f36_worked_example_small_signal",
    "desarrollo_f49": "f49_worked_examples",
    "desarrollo_f71": "f71_worked_examples",
    "desarrollo_f108": "f108_worked_examples",
}


def passes(words):
    """Each pass's formula, values, and the prompts its blocks come before,
    from what the student types: formula, values, repeat answer, ..."""
    at = 0
    while at < len(words):
        formula = words[at]
        at += 1
        while True:
            if formula == "36":
                values = words[at:at + 9]
                at += 9
                prompts = [ANALYSIS, REPEAT] if values[7] == "1" else [ANALYSIS, LOAD, REPEAT]
                yield formula36(values), prompts
            else:
                function, count = FORMULAS[formula]
                yield function(words[at:at + count]), [REPEAT]
                at += count
            again = words[at]
            at += 1
            if again != "1":
                break
        at += 1  # "another formula?"


def expected(source):
    words = (HERE / (source + ".in")).read_text().split()
    plain = (HERE / (source + ".out")).read_text()
    out, at = "", 0
    for blocks, prompts in passes(words):
        for block, (prompt, line_above) in zip(blocks, prompts):
            end = plain.index(prompt, at)
            found = plain.rindex("\n", at, end) if line_above else end
            end += len(prompt)
            out += plain[at:found] + block + plain[found:end]
            at = end
    return out + plain[at:]


def main():
    check = "--check" in sys.argv
    failed = False
    for name, source in TRANSCRIPTS.items():
        text = expected(source)
        target = HERE / (name + ".out")
        if check:
            if target.read_text() != text:
                print("differs: " + name)
                failed = True
            continue
        (HERE / (name + ".in")).write_text((HERE / (source + ".in")).read_text())
        (HERE / (name + ".args")).write_text("-d\n")
        target.write_text(text)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
