"""Students who work a circuit by hand, as a teacher sets it.

A student writes every step to 3 significant figures (half up) and carries
what was written into the next step; a step is one named quantity, worked
on a calculator in one go from the written ones (the figures of the screen,
and the unseen ones a textbook names: formula 71's RTH and VTH, 49's Zb2,
Zc2 and RCL2 and the parallel RC1 || Zi2 inside AV1, 36's parallels inside
its gains). A student may take another right route to a figure, make a
named slip of a definition, or slip in writing a figure (scale, comma,
sign) and then carry the value meant or the value written.
"""
from fractions import Fraction
import math

from exact import Arith, Num, mode, sqrt_exact_enough
from circuits import CIRCUITS, ProgramPass, FAMILIES

E12 = [10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82]
E6 = [10, 15, 22, 33, 47, 68]


def round_sig(num, n=3):
    """A finite Num to n significant figures, halves away from zero."""
    if not isinstance(num, Num):
        num = Num.of(num)
    if num.kind != 0 or num.is_zero():
        return num
    a = num.mag
    e = math.floor(math.log10(float(a)))
    while Fraction(10) ** e > a:
        e -= 1
    while Fraction(10) ** (e + 1) <= a:
        e += 1
    unit = Fraction(10) ** (e - n + 1)
    r = math.floor(a / unit + Fraction(1, 2))
    return Num(0, num.neg, r * unit)


def series(rng, values, lo, hi):
    choices = [v * 10 ** d for d in range(-2, 8) for v in values if lo <= v * 10 ** d <= hi]
    return rng.choice(choices)


def plain(q):
    """A decimal text for a terminating Fraction (4.7e-6 as 0.0000047)."""
    q = Fraction(q)
    sign = "-" if q < 0 else ""
    q = abs(q)
    scale = 0
    while (q * 10 ** scale).denominator != 1:
        scale += 1
    digits = str(int(q * 10 ** scale)).rjust(scale + 1, "0")
    if scale:
        digits = digits[:-scale] + "." + digits[-scale:]
    return sign + digits


# -- circuits a teacher would set -------------------------------------------
def draw_inputs(number, rng):
    pick = rng.choice
    if number == 12:
        return dict(V=str(pick([5, 6, 9, 10, 12, 15, 18, 20, 24])),
                    R1=str(series(rng, E12, 100, 100000)), R2=str(series(rng, E12, 100, 100000)),
                    R3=str(series(rng, E12, 100, 100000)))
    if number == 9:
        return dict(RA=str(series(rng, E12, 1000, 100000)), RB=str(series(rng, E12, 1000, 100000)),
                    C=plain(Fraction(pick(E6), 10) * Fraction(1, 10 ** rng.randint(6, 9))))
    if number == 36:
        d = dict(VBB=str(pick([2, 3, 5, 6, 9, 12])), VEE=str(pick([0, 0, 0, -2, -5, -10])),
                 VCC=str(pick([10, 12, 15, 20])), RB=str(series(rng, E12, 10000, 470000)),
                 RE=str(series(rng, E12, 100, 4700)), RC=str(series(rng, E12, 470, 10000)),
                 B=str(pick([50, 80, 100, 120, 150, 200, 250])))
        if rng.random() < 0.5:
            d.update(analisis="1", VCES=pick(["0.1", "0.2", "0.3"]), RL="")
        else:
            d.update(analisis="2", VCES="", RL=str(series(rng, E12, 1000, 100000)))
        return d
    if number == 49:
        return dict(Vo=str(pick([1, 2, 5, 10])), Vi=pick(["0.01", "0.02", "0.05", "0.1"]),
                    VCC=str(pick([9, 12, 15])), VEE=str(pick([5, 9, 12])),
                    R1=str(series(rng, E12, 10000, 100000)), R2=str(series(rng, E12, 2200, 47000)),
                    RE1=str(series(rng, E12, 470, 4700)), RC1=str(series(rng, E12, 1000, 10000)),
                    B1=str(pick([50, 80, 100, 120, 150, 200, 250])),
                    R3=str(series(rng, E12, 10000, 100000)), R4=str(series(rng, E12, 2200, 47000)),
                    RC2=str(series(rng, E12, 1000, 10000)), RE2=str(series(rng, E12, 220, 4700)),
                    D=str(pick([0, 1])), B2=str(pick([50, 80, 100, 120, 150, 200, 250])),
                    RL=str(series(rng, E12, 1000, 100000)))
    if number == 71:
        return dict(RE=str(series(rng, E12, 47, 1000)), RB2=str(series(rng, E12, 470, 10000)),
                    V=str(pick([9, 12, 15])), RB1=str(series(rng, E12, 1000, 47000)),
                    RAJ=str(series(rng, E12, 1000, 22000)), B1=str(pick([50, 100, 150, 200, 300])),
                    B2=str(pick([50, 100, 150, 200, 300])), VLED=pick(["1.8", "2", "2.2"]),
                    RC2=str(series(rng, E12, 220, 2200)))
    if number == 108:
        return dict(TJmax=str(pick([125, 150, 175, 200])), TA=str(pick([25, 30, 35, 40])),
                    RJA=pick(["30", "40", "50", "62.5", "70", "80"]),
                    K=pick(["0.5", "0.6", "0.7", "0.8"]), P=str(pick([2, 3, 4, 5, 8, 10])),
                    RJC=pick(["0.5", "1", "1.5", "2", "2.5", "3"]), RCD=pick(["0.2", "0.5", "1"]))
    raise ValueError(number)


def fit(number, p):
    """A circuit fit to hand out: every figure finite, the transistors where
    the exercise wants them."""
    v = p.values
    for f in CIRCUITS[number].screen_figures(p):
        if v[f.code].is_nan() or v[f.code].is_inf() or v[f.code].is_zero():
            return False
    q = lambda name: float(v[name])
    if number == 36:
        ok = q("IB") > 0 and q("VCE") >= 1
        return ok and (p.analysis != 1 or q("IBS") > 0)
    if number == 49:
        return q("IB1") > 0 and q("IB2") > 0 and q("VCE1") >= 1 and q("VCE2") >= 1
    if number == 71:
        return q("IB2") > 0 and q("VELA") < 0.7 and q("VE1") > 0.75
    if number == 108:
        return q("RDA") >= 0.5
    if number == 9:
        return q("TL") > 1e-6
    return True


def draw_circuit(number, rng):
    while True:
        inputs = draw_inputs(number, rng)
        p = ProgramPass(CIRCUITS[number], inputs)
        if fit(number, p):
            return inputs, p


# -- how a student works ----------------------------------------------------
def parallel(*rs):
    total = 0
    for r in rs:
        total = total + 1 / r
    return 1 / total


# steps a student writes down inside one definition
STUDENT_STEPS = {
    36: {
        "AV_sin": lambda e, R: -e.gm * R(parallel(e.ro, e.RC, e.RL)),
        "AV_con": lambda e, R: -R(parallel(e.RC, e.RL)) / e.RE,
        "AV_base": lambda e, R: e.gm * R(parallel(e.RC, e.RL)),
        "Zin_con": lambda e, R: parallel(R(e.B * e.RE + e.rpi), e.RB),
    },
    49: {"AV1": lambda e, R: e.gm1 * R(parallel(e.RC1, e.Zi2))},
}


class StudentEnv:
    """A student's working: every value the student writes, computed on
    demand by the route the student takes and rounded to 3 figures."""

    def __init__(self, circuit, inputs, routes=None, slips=None, carry=None, digits=3):
        self._c = circuit
        self._inputs = {k: Num.of(Fraction(t)) for k, t in inputs.items()
                        if t not in (None, "") and k != "analisis"}
        self._analysis = int(inputs["analisis"]) if inputs.get("analisis") else None
        self._routes = routes or {}
        self._slips = slips or {}
        self._carry = carry or {}
        self._digits = digits
        self.written = {}
        self._cache = {}

    def k(self, text, width):
        return Num.of(Fraction(text))

    def sqrt(self, x):
        return sqrt_exact_enough(x)

    # The environment's own names are lower case: a value of a circuit named R
    # (a resistor) would be hidden behind one of them.
    def rounded(self, x):
        return round_sig(x, self._digits)

    def __getattr__(self, name):
        if name.startswith("_"):
            raise AttributeError(name)
        if name in self._inputs:
            return self._inputs[name]
        if name in self._c.consts:
            return Num.of(Fraction(self._c.consts[name][0]))
        if name not in self._cache:
            self._cache[name] = self._work(name)
        return self._cache[name]

    def _work(self, name):
        c = self._c
        with mode(Arith.EXACT):
            if name in self._slips:
                fn = dict(c.slips[name])[self._slips[name]]
                v = fn(self)
            elif self._routes.get(name, "definición") != "definición":
                v = dict(c.routes[name])[self._routes[name]](self)
            elif name in STUDENT_STEPS.get(c.number, {}):
                v = STUDENT_STEPS[c.number][name](self, self.rounded)
            else:
                v = c.defs[name].fn(self)
        v = self.rounded(v)
        self.written[name] = v
        # a slip of writing: the student carries the value written or meant
        return self._carry.get(name, lambda x: x)(v)


def work(circuit, inputs, figures, routes=None, slips=None, carry=None, digits=3):
    env = StudentEnv(circuit, inputs, routes, slips, carry, digits)
    for f in figures:
        getattr(env, f.code)
    return env


# -- how a student writes a figure ----------------------------------------
TYPED = {
    # family -> size -> the ways a student writes that unit after a number
    "A": {1: ["A"], Fraction(1, 1000): ["mA", "m"], Fraction(1, 10 ** 6): ["uA", "µA", "u"]},
    "V": {1: ["V"], Fraction(1, 1000): ["mV", "m"]},
    "W": {1: ["W"], Fraction(1, 1000): ["mW", "m"], Fraction(1, 10 ** 6): ["uW", "u"]},
    "s": {1: ["s"], Fraction(1, 1000): ["ms", "m"], Fraction(1, 10 ** 6): ["us", "µs", "u"]},
    "Hz": {1: ["Hz"], 1000: ["kHz", "KHz", "k"]},
    "ohms": {1: ["ohms", "Ω"], 1000: ["K", "kΩ", "k"]},
    "A/V": {1: ["A/V"], Fraction(1, 1000): ["mA/V"]},
    "porciento": {1: ["%"]},
}

HEADER_UNITS = {
    "A": ["A", "mA", "uA"], "V": ["V", "mV"], "W": ["W", "mW"], "s": ["s", "ms", "us"],
    "Hz": ["Hz"], "ohms": ["ohms"], "A/V": ["A/V"], "porciento": ["porciento"],
}


def unit_size(family, unit):
    for u, size in FAMILIES[family]:
        if u == unit:
            return Fraction(size)
    for size, forms in TYPED.get(family, {}).items():
        if unit in forms:
            return Fraction(size)
    raise KeyError((family, unit))


def number_text(q, comma):
    """A written number: its digits as the student wrote them (3 figures,
    trailing zeros kept), in the sheet's decimal mark."""
    if q == 0:
        return "0"
    text = decimal_digits(q)
    return text.replace(".", ",") if comma else text


def decimal_digits(q, n=3):
    q = Fraction(q)
    sign = "-" if q < 0 else ""
    a = abs(q)
    e = math.floor(math.log10(float(a)))
    while Fraction(10) ** e > a:
        e -= 1
    while Fraction(10) ** (e + 1) <= a:
        e += 1
    last = e - n + 1  # the exponent of the last digit written
    digits = a / Fraction(10) ** last
    if digits.denominator != 1:
        return sign + plain(a)
    if last >= 0:
        return sign + str(int(digits)) + "0" * last
    s = str(int(digits)).rjust(-last + 1, "0")
    return sign + s[:last] + "." + s[last:]
