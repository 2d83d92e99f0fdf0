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


def round_binary(x, bits):
    """The value of `bits` significant bits nearest x (ties to even), for the
    extended (64) and double (53) formats; no subnormals here."""
    if isinstance(x, float) or x == 0:
        return x
    sign = -1 if x < 0 else 1
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    while Fraction(2) ** e > a:
        e -= 1
    while Fraction(2) ** (e + 1) <= a:
        e += 1
    scaled = a / Fraction(2) ** (e - bits + 1)
    m = math.floor(scaled)
    rest = scaled - m
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and m % 2 == 1):
        m += 1
    return sign * Fraction(m) * Fraction(2) ** (e - bits + 1)


def as_printed(x):
    """A value formed in extended precision, handed to "%f" as a double."""
    return round_binary(round_binary(x, 64), 53)


def fixed(value, decimals):
    """"%.Nf" of a double, without a minus sign when every digit is zero."""
    if isinstance(value, float):
        return "Inf" if value > 0 else "-Inf"
    text = "%.*f" % (decimals, Fraction(value))
    return text[1:] if text.startswith("-") and not text.strip("-0.") else text


def significant(text):
    """The significant digits a fixed-point text shows: 0.001100 shows 4."""
    return len(text.lstrip("-").replace(".", "").lstrip("0"))


def unit_after(text, unit):
    return text + (" " + unit if unit else "")


def figure_text(value, decimals, unit, copies):
    """The working's last line: the screen's text of the figure when it shows
    four significant digits or more, else that of the first copy on its line
    that does, else the figure with as many more decimals as give four, up
    to nine."""
    text = fixed(value, decimals)
    if isinstance(value, float) or value == 0 or significant(text) >= 4:
        return unit_after(text, unit)
    for copy_unit, copy_value in copies:
        copy_text = fixed(copy_value, decimals)
        if significant(copy_text) >= 4:
            return unit_after(copy_text, copy_unit)
    while significant(text) < 4 and decimals < 9:
        decimals += 1
        text = fixed(value, decimals)
    assert significant(text) >= 4, "these transcripts need no shortest decimal on a last line"
    return unit_after(text, unit)


def scales(*pairs):
    """The copies of a line in further scales: each unit with the factor the
    line multiplies the stored figure by, in extended precision."""
    return lambda x: [(unit, as_printed(x * Fraction(factor))) for unit, factor in pairs]


def rescaled(*units):
    """Formula 12's copies: the figure rescaled by 1000 and stored again, each
    step rounded to single precision."""
    def copies(x):
        out = []
        for unit in units:
            x = to_float32(x * 1000)
            out.append((unit, x))
        return out
    return copies


def no_copies(x):
    return []


WIDTH = 80


def wrapped(prefix, text):
    """A line of a working at 80 columns: a longer one is continued under its
    text, each break before an operator of the fewest parentheses around it
    that leaves the line within 80 columns, the last such."""
    lines = []
    indent = " " * len(prefix)
    room = WIDTH - len(prefix)
    depth_before = 0
    while len(text) > room:
        depth, candidates = depth_before, []
        for i, c in enumerate(text):
            if c == " " and i + 2 < len(text) and text[i + 1] in "+-*/" and text[i + 2] == " ":
                candidates.append((i, depth))
            depth += {"(": 1, ")": -1}.get(c, 0)
        fitting = [(d, -i) for i, d in candidates if i <= room]
        if fitting:
            at = -min(fitting)[1]
        elif candidates:
            at = candidates[0][0]
        else:
            break
        depth_before += text[:at].count("(") - text[:at].count(")")
        lines.append(prefix + text[:at])
        text = text[at + 1:]
        prefix = indent
    lines.append(prefix + text)
    return lines


def laid_out(subject, sides):
    """A working's lines: the subject and its sides, the `=` signs aligned."""
    out = ""
    for n, side in enumerate(sides):
        prefix = "  " + (subject if n == 0 else " " * len(subject)) + " = "
        out += "\n".join(wrapped(prefix, side)) + "\n"
    return out


def names_in(text):
    return re.findall(r"[A-Za-z_][A-Za-z0-9_]*", text)


# --- a pass: its named values, and the text of each working ------------------

class Pass:
    def __init__(self):
        self.values = {}       # name -> (value, single precision?)
        self.definitions = {}  # figure name -> definition
        self.pending = []      # this screen's workings: (figures it shows, names it uses, its text)
        self.shown = set()     # the figures the screens have shown so far
        self.worked = set()    # the figures whose working has been written

    def input(self, name, typed):
        self.values[name] = (to_float32(Fraction(Decimal(typed))), True)

    def constant(self, name, value, single):
        self.values[name] = (value, single)

    def figure(self, name, definition):
        value = eval_definition(definition, self)
        self.values[name] = (to_float32(value.v), True)
        self.definitions[name] = definition
        return self.values[name][0]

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

    def definition_sides(self, definition):
        sides = [definition]
        if re.search(r"[A-Za-z]", definition.replace("sqrt", "")):
            sides.append(self.substituted(definition))
        return sides

    def working(self, name, decimals, unit, scale=None, copies=no_copies):
        """The working of figure `name` as its screen line shows it; `scale`
        is the step the screen scales it by ("/ 1000", "* 100"), `copies`
        the line's other scales of it."""
        sides = self.definition_sides(self.definitions[name])
        value = self.value_of(name)
        shown = value
        if scale is not None:
            op, factor = scale.split()
            shown = value * Fraction(factor) if op == "*" else value / Fraction(factor)
            sides.append(shortest(value) + " " + scale)
        printed = shown if isinstance(shown, float) else as_printed(shown)
        sides.append(figure_text(printed, decimals, unit, [] if isinstance(value, float) else copies(value)))
        self.pending.append(([name], self.definitions[name], laid_out(name, sides)))

    def expression(self, subject, definition, decimals, unit):
        """A value formed for printing and shown as a figure of its own."""
        value = eval_definition(definition, self)
        shown = value.v if isinstance(value.v, float) else as_printed(value.v)
        sides = self.definition_sides(definition) + [figure_text(shown, decimals, unit, [])]
        self.pending.append(([], definition, laid_out(subject, sides)))

    def scaled_input(self, name, scale, decimals, unit):
        """A typed value the screen shows scaled: the step, and its text."""
        op, factor = scale.split()
        value = self.value_of(name)
        shown = value * Fraction(factor) if op == "*" else value / Fraction(factor)
        sides = [shortest(value) + " " + scale, figure_text(as_printed(shown), decimals, unit, [])]
        self.pending.append(([], "", laid_out(name, sides)))

    def verdict(self, comparison):
        left, op, right = comparison.split()
        lv, rv = eval_definition(left, self), eval_definition(right, self)
        holds = lv < rv if op == "<" else lv > rv
        self.pending.append(([], comparison, "  %s: %s, %s\n" % (comparison, self.substituted(comparison),
                                                                   "verdadero" if holds else "falso")))
        return holds

    def intermediate(self, name):
        """A figure no screen shows that a working names: its own working,
        ending with its stored value."""
        sides = self.definition_sides(self.definitions[name]) + [shortest(self.value_of(name))]
        return self.before(self.definitions[name]) + laid_out(name, sides)

    def before(self, definition):
        """The workings of the figures a definition names that no screen has
        shown and none has worked yet, in the order it names them."""
        out = ""
        for word in names_in(definition):
            if word in self.definitions and word not in self.shown and word not in self.worked:
                self.worked.add(word)
                out += self.intermediate(word)
        return out

    def block(self):
        for figures, _, _ in self.pending:
            self.shown.update(figures)
        text = ""
        for figures, uses, working in self.pending:
            text += self.before(uses) + working
            self.worked.update(figures)
        self.pending = []
        return HEADING + text if text else ""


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
    return Pass()


F32_07 = to_float32(Fraction(Decimal("0.7")))
SECONDS = scales(("ms", 1000), ("us", 1000000))
HERTZ = scales(("KHz", 0.001), ("MHz", 0.000001))
AMPS = scales(("mA", 1000), ("uA", 1000000))
VOLTS = scales(("mV", 1000), ("uV", 1000000))
WATTS = scales(("mW", 1000), ("uW", 1000000))
MILLIAMPS = scales(("mA", 1000))
MILLIVOLTS = scales(("mV", 1000))
MILLIWATTS = scales(("mW", 1000))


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
        p.working(name, 6, "s", copies=SECONDS)
    p.working("F", 6, "Hz", copies=HERTZ)
    p.working("DUTY", 6, "porciento", "* 100")
    LITERALS["100"] = (Fraction(100), True)
    p.expression("Duty_general", "(1 - DUTY) * 100", 6, "porciento")
    return [p.block()]


def formula12(v):
    p = new_pass()
    for name, typed in zip(["V", "R1", "R2", "R3"], v):
        p.input(name, typed)
    amps, watts = rescaled("mA", "uA"), rescaled("mW", "uW")
    defs = [("VAB", "V * R2 / (R1 + R2)", "V", no_copies), ("IT", "VAB / R2", "A", amps),
            ("PR1", "(V - VAB) * (V - VAB) / R1", "W", watts), ("PR2", "VAB * VAB / R2", "W", watts),
            ("RP", "1 / (1 / R2 + 1 / R3)", "ohms", no_copies),
            ("VAB2", "V * RP / (R1 + RP)", "V", rescaled("mV", "uV")),
            ("I1M", "V / (R1 + RP)", "A", amps), ("I2M", "VAB2 / R2", "A", amps), ("I3M", "VAB2 / R3", "A", amps),
            ("PR1M", "(V - VAB2) * (V - VAB2) / R1", "W", watts), ("PR2M", "VAB2 * VAB2 / R2", "W", watts),
            ("PR3M", "VAB2 * VAB2 / R3", "W", watts)]
    for name, definition, _, _ in defs:
        p.figure(name, definition)
    for name, _, unit, copies in defs:
        p.working(name, 6, unit, copies=copies)
    return [p.block()]


def formula36(v):
    """The bias screen, then the analysis the answer names; its inputs after
    the circuit: the answer and the analysis's value."""
    p = new_pass()
    for name, typed in zip(["VBB", "VEE", "VCC", "RB", "RE", "RC", "B"], v):
        p.input(name, typed)
    answer, later = int(v[7]), v[8]
    p.constant("VBE", F32_07, True)
    bias = [("IB", "(VBB - VEE - VBE) / ((1 + B) * RE + RB)", AMPS), ("IC", "B * IB", AMPS),
            ("IE", "IC + IB", AMPS), ("VCE", "-IE * RE - VEE + VCC - RC * IC", VOLTS),
            ("PRB", "RB * IB * IB", WATTS), ("PRC", "RC * IC * IC", WATTS), ("PRE", "RE * IE * IE", WATTS),
            ("PT", "VCE * IC", WATTS)]
    for name, definition, _ in bias:
        p.figure(name, definition)
    copies = dict((n, c) for n, _, c in bias)
    unit = {"IB": "A", "IC": "A", "IE": "A", "VCE": "V"}
    for name in ["IB", "IC", "IE", "VCE"]:
        p.working(name, 6, unit[name], copies=copies[name])
    LITERALS["0.7"] = (Fraction(0.7), False)
    p.verdict("VCE < 0.7")
    del LITERALS["0.7"]
    for name in ["PRC", "PRE", "PRB", "PT"]:
        p.working(name, 6, "W", copies=copies[name])
    blocks = [p.block()]
    LITERALS["1000"] = (Fraction(1000), True)
    if answer == 1:
        p.input("VCES", later)
        p.figure("IES", "((VBB - VBE - VEE) * RC + (VCC - VCES - VEE) * RB) / (RB * RC + RC * RE + RB * RE)")
        p.figure("ICS", "(VCC - VCES - VEE - IES * RE) / RC")
        p.figure("IBS", "IES - ICS")
        p.figure("PRCS", "RC * ICS * ICS")
        p.scaled_input("RB", "/ 1000", 6, "K")
        for name, unit, scaled in [("IBS", "A", AMPS), ("ICS", "A", AMPS), ("IES", "A", AMPS), ("PRCS", "W", WATTS)]:
            p.working(name, 6, unit, copies=scaled)
        blocks.append(p.block())
    if answer == 2:
        LITERALS["0.025"] = (to_float32(Fraction(Decimal("0.025"))), True)
        LITERALS["0.0001"] = (to_float32(Fraction(Decimal("0.0001"))), True)
        p.figure("gm", "IC / 0.025")
        p.figure("rpi", "B / gm")
        p.figure("ro", "1 / (gm * 0.0001)")
        p.figure("ru", "B * ro")
        p.figure("rd", "1 / gm")
        p.scaled_input("RB", "/ 1000", 6, "K")
        p.working("IC", 6, "mA", "* 1000")
        p.working("VCE", 6, "V")
        p.working("gm", 6, "A/V")
        p.working("rpi", 6, "ohms")
        p.working("ro", 6, "K", "/ 1000")
        p.working("rd", 6, "ohms")
        p.working("ru", 6, "K", "/ 1000")
        blocks.append(p.block())
        p.input("RL", later)
        configurations = [
            ("AV_sin_RE", "-gm * (1 / (1 / ro + 1 / RC + 1 / RL))", ""),
            ("Zin_sin_RE", "rpi * RB / (rpi + RB)", "ohms"),
            ("Zout_sin_RE", "ro * RC / (ro + RC)", "ohms"),
            ("AV_con_RE", "-(RC * RL / RE) / (RC + RL)", ""),
            ("Zin_con_RE", "(B * RE + rpi) * RB / (RB + rpi + B * RE)", "ohms"),
            ("Zout_con_RE", "RC", "ohms"),
            ("AV_base_comun", "gm * RC * RL / (RC + RL)", ""),
            ("Zin_base_comun", "1 / (1 / rd + 1 / RE + 1 / rpi)", "ohms"),
            ("Zout_base_comun", "RC", "ohms"),
        ]
        for name, definition, _ in configurations:
            p.figure(name, definition)
        for name, _, unit in configurations:
            p.working(name, 6, unit)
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
    p.working("AVnec", 6, "")
    for stage in "12":
        p.working("VB" + stage, 6, "V")
        p.working("RB" + stage, 6, "K", "/ 1000")
        for name, unit, copies in [("IB", "A", AMPS), ("IC", "A", AMPS), ("IE", "A", AMPS), ("VCE", "V", VOLTS)]:
            p.working(name + stage, 6, unit, copies=copies)
        p.verdict("VCE%s < VBE" % stage)
        p.working("gm" + stage, 6, "A/V")
        if stage == "1":
            p.working("rpi1", 6, "ohms")
            p.working("ro1", 6, "K", "/ 1000")
            p.working("rd1", 6, "ohms")
            p.working("Zi1", 6, "ohms")
        else:
            p.working("rpi2", 6, "ohms")
            p.working("ro2", 6, "K", "/ 1000")
            p.working("Zi2", 6, "ohms")
            p.working("Zo2", 6, "")
    for name in ["AV1", "AV2", "AVT"]:
        p.working(name, 6, "")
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
    p.working("IB1", 6, "A", copies=MILLIAMPS)
    p.working("IC1", 6, "A", copies=MILLIAMPS)
    p.expression("VCE1", "V - VE1", 6, "V")
    for name in ["IE1", "VE1", "IB2", "IC2", "IC2MAX"]:
        p.working(name, 6, "V" if name == "VE1" else "A", copies=MILLIVOLTS if name == "VE1" else MILLIAMPS)
    p.verdict("IC2 > IC2MAX")
    for name in ["PRB1", "PRAJ", "PRE", "PRB2", "PRC2", "PTBJ1"]:
        p.working(name, 6, "W", copies=MILLIWATTS)
    if p.value_of("VELA") < F32_07:
        p.working("VELA", 6, "V")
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
    p.working("PMAX", 3, "W")
    p.working("TJ", 2, "C")
    p.working("RDA", 2, "W")
    p.working("AREA", 3, "cm2")
    p.working("LADO", 3, "cm")
    p.working("TC", 2, "C")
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
